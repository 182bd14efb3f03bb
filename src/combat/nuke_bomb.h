#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildingSpot;

// The nuke: marks its spot, then wipes out the building on it and the spot itself for good.
class NukeBomb : public platform::Component {
  public:
    void Setup(BuildingSpot* targetSpot);
    void PlayImpactSound();
    void Explode();
    void Hide();
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

  private:
    platform::Ref<BuildingSpot> _targetSpot;
};

}  // namespace morvale
