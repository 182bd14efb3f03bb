#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Turns damage dealt into experience levels, each level paying one badge. The experience and the
// level live in the save game; the manager keeps the goal of the current level, refreshed on
// every "Data.Loaded", and announces changes with "Exp.Update". Without a data manager it
// reports 0 and gains nothing. A single instance of the game scene.
class ExperienceManager : public platform::Component {
  public:
    static platform::Ref<ExperienceManager> Instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Experience needed to complete the current level; 0 until the first "Data.Loaded".
    float NextGoal() const { return _nextGoal; }
    // Experience gathered within the current level.
    float ExpCurrent() const;

    // The goal of the current level; past the end of the list every level needs its last goal.
    float GetBadgesGoal() const;
    void GetNextGoal();
    // Completes at most one level per call: a surplus that reaches the next goal as well
    // completes it with the next hit.
    void AddExperience(float amount);
    // The filling of the experience bar, from 0 to 1.
    float GetGoalPercent() const;

  private:
    float _nextGoal = 0;
};

}  // namespace morvale
