/*
 * Claims the shared instance on waking; a duplicate destroys its own scene object.
 */
#include "core/random_manager.h"

#include "core/singleton.h"

namespace morvale {

platform::Ref<RandomManager> RandomManager::Instance;

void RandomManager::Awake() {
    SetupSingleton(this, Instance, false);
}

}  // namespace morvale
