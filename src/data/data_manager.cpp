#include "data/data_manager.h"

#include "core/singleton.h"

namespace morvale {

platform::Ref<DataManager> DataManager::Instance;

void DataManager::Awake() {
    SetupSingleton(this, Instance, true);
}

}  // namespace morvale
