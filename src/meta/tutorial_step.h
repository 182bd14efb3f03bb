#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morvale {

enum class TutorialCharacterFace : int32_t { Normal = 0, Angry = 1, Panic = 2 };
enum class TutorialPosition : int32_t { Top = 0, Bottom = 1 };
// Which pointer shows a target: the one over the battlefield or the one over the popups.
enum class PointerType : int32_t { None = 0, Game = 1, UI = 2 };

// What a step points at, by name ("freeBuildingSpot", "tower", "towerPlus", "buttonStartWave",
// "towerSniper"), and with which pointer.
struct TutorialStepTarget {
    std::string pointerObject;
    PointerType pointerType = PointerType::None;
};

// One step of the tutorial. A step waits for the step it requires; the required ones together
// are the tutorial, the others are extra messages.
struct TutorialStep {
    int32_t id = 0;
    bool required = false;
    int32_t requirementId = 0;
    TutorialPosition tutorialPosition = TutorialPosition::Bottom;
    TutorialCharacterFace characterFace = TutorialCharacterFace::Normal;
    bool pointer = false;
    std::vector<TutorialStepTarget> targets;

    TutorialStep(int32_t id, bool required, int32_t requirementId, TutorialPosition tutorialPosition,
                 TutorialCharacterFace characterFace, bool pointer, std::vector<TutorialStepTarget> targets)
        : id(id),
          required(required),
          requirementId(requirementId),
          tutorialPosition(tutorialPosition),
          characterFace(characterFace),
          pointer(pointer),
          targets(std::move(targets)) {}
};

}  // namespace morvale
