#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Hands out the seeds that decorations reseed the global generator with. It starts at 0 with
// every game scene, so each decoration's look depends only on the order in which the
// decorations wake: the same scene looks the same on every run.
class RandomManager : public platform::Component {
  public:
    static platform::Ref<RandomManager> Instance;

    void Awake() override;

    // Adds 1 to the seed and returns it.
    int32_t NextSeed() { return ++_seed; }
    int32_t seed() const { return _seed; }

  private:
    int32_t _seed = 0;
};

}  // namespace morvale
