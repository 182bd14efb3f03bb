#include "core/randomize_sprite.h"

#include "core/random_manager.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale {

void RandomizeSprite::Start() {
    _spriteRender = gameObject()->GetComponent<platform::SpriteRenderer>();
    if (!_spriteRender || randomSprites.empty()) {
        return;
    }
    // Without a random manager in the scene the draw comes from the generator as it stands.
    if (RandomManager::Instance) {
        platform::Random::InitState(RandomManager::Instance->NextSeed());
    }
    float draw = platform::Random::value();
    _spriteRender->sprite = randomSprites[SpriteIndex(draw, randomSprites.size())];
}

size_t RandomizeSprite::SpriteIndex(float draw, size_t count) {
    if (count == 0) {
        return 0;
    }
    auto index = static_cast<size_t>(draw * static_cast<float>(count - 1));
    return index < count ? index : count - 1;
}

}  // namespace morvale
