#pragma once

#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/vector.h"

namespace morvale::reward_ui {

// The interface's dark slate panels, the warm accent of what can be pressed, and the colours
// of the currencies.
inline constexpr platform::ui::Color kPanel{31, 39, 51, 230};
inline constexpr platform::ui::Color kCard{47, 59, 76, 255};
inline constexpr platform::ui::Color kAccent{242, 158, 56, 255};
inline constexpr platform::ui::Color kText{234, 242, 245, 255};
inline constexpr platform::ui::Color kDim{120, 132, 148, 255};
inline constexpr platform::ui::Color kDone{62, 158, 181, 255};

// A child element with a rectangle. The layouts here are written with y upwards: the anchor
// (0, 0) is the parent's bottom-left corner, (0.5, 1) the middle of its top, and `position` moves
// the element's matching point (its pivot is its anchor) right and up from there.
platform::GameObject* Element(const std::string& name, platform::GameObject& parent, platform::Vector2 anchor,
                              platform::Vector2 position, platform::Vector2 size);
platform::ui::Image* Panel(platform::GameObject& object, platform::ui::Color color, float radius = 24.0f);
platform::ui::Image* Picture(platform::GameObject& object, std::string_view sprite);
platform::ui::Label* Text(platform::GameObject& object, float size, platform::ui::Color color = kText);
// Makes the label a fixed caption: the translation of the key, again with every language change.
void Caption(platform::ui::Label& label, std::string_view key);
// A panel with a centred caption that is a button.
platform::ui::Button* TextButton(const std::string& name, platform::GameObject& parent,
                                 platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                                 platform::ui::Label** caption = nullptr);

}  // namespace morvale::reward_ui
