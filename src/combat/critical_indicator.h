#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace morvale {

// The mark of a critical hit, gone after a few seconds.
class CriticalIndicator : public platform::Component {
  public:
    void Setup(platform::Vector3 position);

  private:
    platform::Routine Hide();
};

}  // namespace morvale
