/*
 * Forwards each call to the clock of the engine that is current at that moment and keeps no state
 * here.
 */
#include "platform/time.h"

#include "platform/clock.h"
#include "platform/engine.h"

namespace morvale::platform {

float Time::timeScale() {
    return Engine::Current().clock().timeScale();
}

void Time::SetTimeScale(float scale) {
    Engine::Current().clock().SetTimeScale(scale);
}

// A float's steps widen as the total grows: from 262144 on they are 1/32.
float Time::time() {
    return static_cast<float>(Engine::Current().clock().time());
}

float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaledTime());
}

float Time::deltaTime() {
    return Engine::Current().clock().deltaTime();
}

float Time::unscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime();
}

int64_t Time::frameCount() {
    return Engine::Current().clock().frameCount();
}

}  // namespace morvale::platform
