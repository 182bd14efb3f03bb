/*
 * Takes an upgrade and does nothing with it.
 */
#include "ui/upgrade_popup_seam.h"

namespace morvale {

void UpgradePopupSeam::Show(const UpgradeData& upgrade) {
    (void)upgrade;
}

}  // namespace morvale
