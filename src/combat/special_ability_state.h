/*
 * Names the phases of a special ability: resting, cooling, ready, running.
 */
#pragma once

#include <cstdint>

namespace morvale {

enum class SpecialAbilityState : int32_t { Indicator = 0, Cooldown = 1, Ready = 2, Active = 3 };

}  // namespace morvale
