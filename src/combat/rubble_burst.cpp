/*
 * Shows short bursts of rubble whose look depends only on their age and turn. ShowAt takes a burst
 * from the pool, Burst resets and shows it, and Update ages it and lets Place work out every piece
 * anew. At the end of its lifetime the burst deactivates itself, which frees it for the pool.
 */
#include "combat/rubble_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "combat/object_pool_manager.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace morvale {

namespace {

int gBursts = 0;

}  // namespace

void RubbleBurst::Burst(platform::Vector3 position) {
    _age = 0;
    // Nine turns in rotation, from 0 to 5.6 radians; the tenth burst starts at 0 again.
    _turn = 0.7f * static_cast<float>(gBursts++ % 9);
    gameObject()->SetPosition(position);
    // Placed before it is shown, so the pose left from the last use is not seen.
    Place();
    gameObject()->SetActive(true);
}

void RubbleBurst::ShowAt(platform::Vector3 position) {
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject("RubbleBurst");
    if (auto* burst = object != nullptr ? object->GetComponent<RubbleBurst>() : nullptr) {
        burst->Burst(position);
    }
}

void RubbleBurst::Place() {
    const float t = std::min(_age / kLifetime, 1.0f);
    // Fast at first, then slowing: halfway through the lifetime the pieces are already at 0.75 of
    // their reach.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    for (size_t i = 0; i < kPieces; ++i) {
        platform::SpriteRenderer* piece = pieces[i].Get();
        if (piece == nullptr) {
            continue;
        }
        const bool dust = i < kPieces / 2;
        const float angle =
            _turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(kPieces);
        // Dust swells and drifts a little way; stones fly further, up first and then down.
        const float reach = dust ? 0.28f : 0.42f + 0.08f * static_cast<float>(i % 3);
        float x = std::cos(angle) * reach * out;
        float y = std::sin(angle) * reach * out * 0.6f + 0.18f;
        if (!dust) {
            // Rises until t is about 0.32, then falls, ending 0.2 below the plain fan.
            y += 0.35f * t - 0.55f * t * t;
        }
        platform::GameObject* object = piece->gameObject();
        object->SetLocalPosition({x, y, 0.0f});
        const float grow = dust ? 0.8f + 0.9f * out : 1.0f;
        object->SetLocalScale({grow, grow, 1.0f});
        object->SetLocalRotationZ(dust ? 0.0f : 360.0f * t * (i % 2 == 0 ? 1.0f : -1.0f));
        // Dust fades evenly; stones stay opaque until t = 0.6 and are at half by 0.8.
        const float fade = dust ? 1.0f - t : (t < 0.6f ? 1.0f : (1.0f - t) / 0.4f);
        piece->color.a =
            static_cast<uint8_t>(std::lround(std::clamp(fade, 0.0f, 1.0f) * (dust ? 220.0f : 255.0f)));
    }
}

void RubbleBurst::Update() {
    _age += platform::Time::deltaTime();
    if (_age >= kLifetime) {
        gameObject()->SetActive(false);
        return;
    }
    Place();
}

}  // namespace morvale
