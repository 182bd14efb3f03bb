#pragma once

#include <array>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale::platform {
class SpriteRenderer;
}

namespace morvale {

// The dust and stones a building throws up as it falls: a few pieces (children made by the
// template) fly out along a fixed fan, fall, fade, and the burst hides itself back into the
// pool. Each burst turns the fan a little, so two neighbours do not look the same. Looks only:
// no random numbers.
class RubbleBurst : public platform::Component {
  public:
    static constexpr size_t kPieces = 10;
    static constexpr float kLifetime = 0.7f;

    // The pieces: the first half dust puffs, the rest stones.
    std::array<platform::Ref<platform::SpriteRenderer>, kPieces> pieces;

    void Burst(platform::Vector3 position);
    // A pooled burst (template "RubbleBurst"); nothing without a pool.
    static void ShowAt(platform::Vector3 position);

    void Update() override;

  private:
    void Place();

    float _age = 0;
    float _turn = 0;
};

}  // namespace morvale
