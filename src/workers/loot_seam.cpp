/*
 * Holds one non-owning pointer to the active loot provider, which callers must test for null.
 */
#include "workers/loot_seam.h"

namespace morvale {

namespace {
LootSeam* installed = nullptr;
}

void LootSeam::Install(LootSeam* loot) {
    installed = loot;
}

void LootSeam::Uninstall(LootSeam* loot) {
    if (installed == loot) {
        installed = nullptr;
    }
}

LootSeam* LootSeam::Current() {
    return installed;
}

}  // namespace morvale
