#pragma once

#include <cstdint>

namespace morvale {

// What the battlefield asks of the tutorial: whether it runs, the step it shows, and putting
// its panel away. The tutorial manager installs itself from its waking to its destruction;
// without one no tutorial runs.
class TutorialSeam {
  public:
    virtual ~TutorialSeam() = default;

    virtual bool TutorialMode() const = 0;
    virtual int32_t CurStep() const = 0;
    virtual void HideTutorial() = 0;

    static void Install(TutorialSeam* tutorial);
    // Only the installed one uninstalls.
    static void Uninstall(TutorialSeam* tutorial);
    static TutorialSeam* Current();

    // Whether a tutorial runs, with the fallback above.
    static bool InTutorial();
};

}  // namespace morvale
