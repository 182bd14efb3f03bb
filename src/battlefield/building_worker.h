#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class Building;
class Hut;

// A worker as the buildings see it: the building it is assigned to, its home, and what a
// building does with it (takes it in, sends it out, frightens it). Worker (workers/) is the one
// kind; the buildings reach the whole workforce through the WorkforceSeam.
class BuildingWorker : public platform::Component {
  public:
    // The building it is assigned to (to construct or man); none when free.
    platform::Ref<Building> building;
    platform::Ref<Hut> homeHut;
    // The reload timer while it mans a tower (the tower's armament keeps it).
    float _shootingTime = 0;

    virtual bool IsAvailable() const = 0;
    virtual bool IsHidingInHut() const = 0;
    virtual void StopHiding() = 0;
    virtual void EnterBuilding() = 0;
    virtual void PanicMode() = 0;
    // Gives up the loot bag it has claimed, if any: the bag is free for others again.
    virtual void ReleaseLootBag() = 0;
};

}  // namespace morvale
