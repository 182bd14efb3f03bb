#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "battlefield/tutorial_seam.h"
#include "meta/tutorial_step.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace morvale {

struct SaveData;
class TutorialView;

// Guides a new player through seven steps: build a tower, build a hut, put a worker into the
// tower, start the first wave, make the tower a sniper, a closing word, and (after the third
// wave) one more. Finished steps are kept in the save game, so the tutorial resumes where the
// player left it and never repeats. While it runs (TutorialMode) the camera stays put, the
// bottom bar is hidden and the other controls hold back what the step does not need; they read
// TutorialMode and CurStep and hear "Tutorial.Mode" when the mode may have changed.
// A single instance of the game scene.
class TutorialManager : public platform::Component, public TutorialSeam {
  public:
    static platform::Ref<TutorialManager> Instance;

    // Steps that count towards the end of the tutorial.
    static constexpr int32_t kRequiredSteps = 6;
    // Game seconds from the map being ready (or a wave's end) to the next check.
    static constexpr float kInitDelay = 2.5f;

    std::vector<TutorialStep> tutorialSteps;
    platform::Ref<TutorialView> tutorialController;
    // Shows or hides the bottom bar's content; unset while the game has no bottom bar.
    std::function<void(bool)> showBottomBar;

    bool TutorialMode() const override { return _tutorialMode; }
    int32_t CurStep() const override { return _curStep; }

    // The seven steps in their order.
    static std::vector<TutorialStep> DefaultSteps();

    // --skip-tutorial: a save that has not finished the tutorial gets it marked done as a
    // finished one would be (the six steps that make the tutorial, in their order), so the game
    // starts with every control free. The closing step after the third wave still comes.
    static bool skipTutorial;
    // Marks the required steps of the save finished; true when any was not.
    static bool MarkTutorialFinished(SaveData& save);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

    void StartTimerForTutorialInit();
    void CheckTutorialSteps();
    bool CheckTutorialStep(const TutorialStep* step);
    void FinishStep(float waitTime);
    void HideTutorial() override;
    void IncTarget();
    void IncTarget(float time);
    void DecreaseTarget();
    void SetTarget(int32_t targetStep);
    // Brings the finished steps of a save in line with the level that came back with it: ids
    // that name no step or come twice go, and the tower step is to be done again when the level
    // has no tower for the steps after it.
    void ReconcileWithLevel();

  private:
    platform::Routine CheckAfter(float seconds);
    platform::Routine IncTargetAfter(float seconds);
    // A building finished: the end of the tower and hut steps.
    void OnBuildingBuilt();
    // The first wave was started: the end of the wave step.
    void OnWaveStart();
    void ShowBottomBar(bool show);
    bool IsFinished(int32_t id) const;
    // A step the level has already done (its building stands, its tower cannot take the step's
    // worker or choice any more) is finished without being shown.
    bool DoneByLevel(int32_t id) const;
    // A tower or hut step whose building is placed and still being built waits for it, hidden.
    bool BuildingUnderway(int32_t id) const;
    void MarkFinished(int32_t id);
    // The hut and manning steps need a free worker, and the tutorial lets no worker out of a
    // tower: when every worker is in one (a saved level may hold them so), a tower lets one out.
    void FreeAWorker();
    const TutorialStep* FindStep(int32_t id) const;

    bool _tutorialMode = false;
    int32_t _curStep = 0;
};

}  // namespace morvale
