#pragma once

#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

// The look of lists the toolkit opens by itself (a drop-down's options): the game's dark slate
// panel with its warm accent behind the chosen entry.
inline constexpr Color kListPanelColor{31, 39, 51, 240};
inline constexpr Color kListChosenColor{242, 158, 56, 110};

}  // namespace morvale::platform::ui
