/*
 * Fills the pool from itemsToPool and serves requests by template name. All instances sit in one
 * list in creation order, and each kind holds indices into that list, so the list may only grow at
 * its end. No one records who uses an object: being inactive in the hierarchy is what makes it
 * free.
 */
#include "combat/object_pool_manager.h"

#include "core/singleton.h"

namespace morvale {

platform::Ref<ObjectPoolManager> ObjectPoolManager::Instance;

void ObjectPoolManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void ObjectPoolManager::Start() {
    if (!_setUp) {
        SetupPooler();
    }
}

void ObjectPoolManager::SetupPooler() {
    // Set before filling, so that a call made ahead of Start keeps Start from filling the pool
    // again.
    _setUp = true;
    for (const ObjectPoolItem& item : itemsToPool) {
        for (int32_t i = 0; i < item.amountToPool; ++i) {
            AddObject(item);
        }
    }
}

platform::GameObject* ObjectPoolManager::AddObject(const ObjectPoolItem& item) {
    platform::GameObject* object = platform::Instantiate(item.objectToPool, item.parent.Get());
    if (object == nullptr) {
        return nullptr;
    }
    object->SetActive(false);
    // GetPooledObject compares this name with the requested one, so an instance renamed later is
    // no longer handed out.
    object->name = item.objectToPool;
    // The size before the append is the new object's index: with 3 objects pooled it is 3.
    KindFor(item.objectToPool).instances.push_back(_pooledObjects.size());
    _pooledObjects.emplace_back(object);
    return object;
}

platform::GameObject* ObjectPoolManager::GetPooledObject(std::string_view gameObjectName) {
    for (const Kind& kind : _kinds) {
        if (kind.name != gameObjectName) {
            continue;
        }
        for (size_t index : kind.instances) {
            platform::GameObject* object = _pooledObjects[index].Get();
            if (object != nullptr && !object->activeInHierarchy() && object->name == gameObjectName) {
                return object;
            }
        }
        break;
    }
    if (const ObjectPoolItem* item = ItemFor(gameObjectName)) {
        return AddObject(*item);
    }
    return nullptr;
}

ObjectPoolManager::Kind& ObjectPoolManager::KindFor(std::string_view name) {
    for (Kind& kind : _kinds) {
        if (kind.name == name) {
            return kind;
        }
    }
    // Growing the list may move its entries, so a reference returned earlier must not be kept.
    _kinds.push_back(Kind{std::string(name), {}});
    return _kinds.back();
}

const ObjectPoolItem* ObjectPoolManager::ItemFor(std::string_view name) const {
    for (const ObjectPoolItem& item : itemsToPool) {
        if (item.objectToPool == name) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace morvale
