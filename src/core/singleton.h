#pragma once

#include "platform/game_object.h"
#include "platform/ref.h"

namespace morvale {

// Makes a freshly woken manager the single instance of its class, from its Awake:
//
//     void WaveManager::Awake() { SetupSingleton(this, Instance, false); }
//
// The first instance wins: when `instance` already holds another live manager, the newcomer
// destroys its own scene object and `instance` stays as it was. Otherwise `instance` is set to
// the newcomer, and with `persist` its topmost ancestor survives scene loads. Returns whether
// the woken manager is the instance.
template <class T>
bool SetupSingleton(T* wokenInstance, platform::Ref<T>& singletonInstance, bool persist) {
    if (singletonInstance && singletonInstance.Get() != wokenInstance) {
        platform::Destroy(wokenInstance->gameObject());
        return false;
    }
    singletonInstance = wokenInstance;
    if (persist) {
        platform::DontDestroyOnLoad(wokenInstance->gameObject());
    }
    return true;
}

}  // namespace morvale
