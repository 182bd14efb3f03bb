#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace morvale {

// One kind of object the pool keeps: the template, where its instances hang, and how many are
// made in advance.
struct ObjectPoolItem {
    std::string objectToPool;
    platform::Ref<platform::GameObject> parent;
    int32_t amountToPool = 0;
};

// The pool of everything that is shown and hidden often during a battle: enemies, bullets,
// shells, enemy projectiles, the boss bomber and its nuke, loot bags and the floating markers.
// Objects are asked for by their template's name; hiding an object gives it back. A single
// instance of the game scene.
//
// A request walks only the instances of its own name, earliest created first, so the earliest
// free one is handed out and a request for a bullet never walks past the enemies.
class ObjectPoolManager : public platform::Component {
  public:
    static platform::Ref<ObjectPoolManager> Instance;

    std::vector<ObjectPoolItem> itemsToPool;

    void Awake() override;
    void Start() override;

    // A hidden instance of the named template (the caller sets it up and shows it), a new one
    // when every instance is in use, or none for a name no item knows.
    platform::GameObject* GetPooledObject(std::string_view gameObjectName);
    platform::GameObject* AddObject(const ObjectPoolItem& item);
    void SetupPooler();

    // Every instance the pool ever made, in creation order.
    const std::vector<platform::Ref<platform::GameObject>>& pooledObjects() const { return _pooledObjects; }

  private:
    struct Kind {
        std::string name;
        // Indices into _pooledObjects, in creation order.
        std::vector<size_t> instances;
    };

    Kind& KindFor(std::string_view name);
    const ObjectPoolItem* ItemFor(std::string_view name) const;

    std::vector<platform::Ref<platform::GameObject>> _pooledObjects;
    std::vector<Kind> _kinds;
    bool _setUp = false;
};

}  // namespace morvale
