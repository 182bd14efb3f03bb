/*
 * Holds a non-owning pointer to the workforce last installed; after a replacement, the older one's
 * Uninstall leaves the newer in place.
 */
#include "battlefield/workforce_seam.h"

namespace morvale {

namespace {
WorkforceSeam* installed = nullptr;
}

void WorkforceSeam::Install(WorkforceSeam* workforce) {
    installed = workforce;
}

void WorkforceSeam::Uninstall(WorkforceSeam* workforce) {
    if (installed == workforce) {
        installed = nullptr;
    }
}

WorkforceSeam* WorkforceSeam::Current() {
    return installed;
}

}  // namespace morvale
