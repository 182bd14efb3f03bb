#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildingSpot;

// The end-of-wave boss bomber: shows up over a free column at the top of the battle area and
// drops the nuke on the lowest spot that can be nuked. Its animation plays the launch sound,
// drops the nuke and hides it.
class BossBomber : public platform::Component {
  public:
    // The columns it may appear over.
    static constexpr float kColumns[6] = {-1.88f, -1.1f, -0.38f, 0.38f, 1.1f, 1.88f};

    void Setup();
    void PlayLaunchSound();
    void ActivateNuke();
    void Hide();
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

    BuildingSpot* targetSpot() const { return _targetSpot.Get(); }

  private:
    platform::Ref<BuildingSpot> _targetSpot;
};

}  // namespace morvale
