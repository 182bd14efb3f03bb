#pragma once

#include <string>

#include "platform/component.h"
#include "platform/vector.h"

namespace morvale {

// The floating amount of bolts shown where they were earned; it rises, fades and hides itself.
class CoinIndicator : public platform::Component {
  public:
    static constexpr float kLifetime = 1.0f;

    std::string textBolts;

    void Setup(platform::Vector3 position, float bolts);

  private:
    platform::Routine HideLater();
};

}  // namespace morvale
