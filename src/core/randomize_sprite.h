#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sprite_renderer.h"

namespace morvale {

// Gives a decoration one of several looks, drawn on its first frame from the global generator
// reseeded with the random manager's next seed.
class RandomizeSprite : public platform::Component {
  public:
    // The looks to choose from (visual ids).
    std::vector<std::string> randomSprites;

    void Start() override;

    // The look for a draw v in [0, 1]: the integer part of v × (count − 1), so the last look
    // comes only with a draw of exactly 1.
    static size_t SpriteIndex(float draw, size_t count);

  private:
    platform::Ref<platform::SpriteRenderer> _spriteRender;
};

}  // namespace morvale
