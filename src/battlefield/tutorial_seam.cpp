/*
 * Holds one plain pointer to the current tutorial without owning it, so a tutorial must uninstall
 * itself before it dies; a later Install replaces it.
 */
#include "battlefield/tutorial_seam.h"

namespace morvale {

namespace {
TutorialSeam* installed = nullptr;
}

void TutorialSeam::Install(TutorialSeam* tutorial) {
    installed = tutorial;
}

void TutorialSeam::Uninstall(TutorialSeam* tutorial) {
    if (installed == tutorial) {
        installed = nullptr;
    }
}

TutorialSeam* TutorialSeam::Current() {
    return installed;
}

bool TutorialSeam::InTutorial() {
    return installed != nullptr && installed->TutorialMode();
}

}  // namespace morvale
