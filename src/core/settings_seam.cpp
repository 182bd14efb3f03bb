/*
 * Holds one plain pointer to the installed settings and never deletes it.
 */
#include "core/settings_seam.h"

namespace morvale {

namespace {
SettingsSeam* installed = nullptr;
}

void SettingsSeam::Install(SettingsSeam* settings) {
    installed = settings;
}

void SettingsSeam::Uninstall(SettingsSeam* settings) {
    // A later Install may have replaced this one and must survive.
    if (installed == settings) {
        installed = nullptr;
    }
}

SettingsSeam* SettingsSeam::Current() {
    return installed;
}

}  // namespace morvale
