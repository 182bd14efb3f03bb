#pragma once

#include "platform/vector.h"

namespace morvale {

namespace platform {
class GameObject;
}
class Worker;

// What workers ask of the loot on the ground. The loot manager installs itself while it is
// active; without one there is no loot to find. A bag is named by its scene object.
class LootSeam {
  public:
    virtual ~LootSeam() = default;

    // The closest bag (x and y) that no shown worker holds; nullptr when none.
    virtual platform::GameObject* FindClosestLootBag(platform::Vector3 position) = 0;
    // The bag is now reserved by the worker / free again.
    virtual void SetWorker(platform::GameObject& bag, Worker& worker) = 0;
    virtual void RemoveWorker(platform::GameObject& bag) = 0;
    virtual float Bolts(const platform::GameObject& bag) const = 0;
    virtual float Drops(const platform::GameObject& bag) const = 0;
    // The bag is collected: hidden and off the list.
    virtual void FinishedLooting(platform::GameObject& bag) = 0;
    virtual void Hide(platform::GameObject& bag) = 0;
    virtual void SetupCoinIndicator(platform::Vector3 position, float bolts) = 0;

    static void Install(LootSeam* loot);
    static void Uninstall(LootSeam* loot);
    static LootSeam* Current();
};

}  // namespace morvale
