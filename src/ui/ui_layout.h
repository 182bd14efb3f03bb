#pragma once

#include <functional>
#include <string_view>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/vector.h"
#include "ui/ui_style.h"

// The interface's one layout kit. Positions are canvas units in screen coordinates, as the
// toolkit has them: x to the right and y downwards, an anchor (0, 0) is the parent's top-left
// corner and (0.5, 1) the middle of its bottom edge. `At` puts the element's matching point (its
// pivot is its anchor) at `position` from there.
namespace morvale::ui_layout {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::HorizontalAlignment;
using platform::ui::Image;
using platform::ui::Label;

inline constexpr Vector2 kTopLeft{0, 0};
inline constexpr Vector2 kTop{0.5f, 0};
inline constexpr Vector2 kTopRight{1, 0};
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kLeft{0, 0.5f};
inline constexpr Vector2 kRight{1, 0.5f};
inline constexpr Vector2 kBottomLeft{0, 1};
inline constexpr Vector2 kBottom{0.5f, 1};
inline constexpr Vector2 kBottomRight{1, 1};

// A child element with its own anchor and pivot.
GameObject* Node(std::string_view name, GameObject& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                 Vector2 size);
// A child element whose pivot is its anchor.
GameObject* At(std::string_view name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size);
// A child element that fills its parent, less the given margins.
GameObject* Stretched(std::string_view name, GameObject& parent, float left = 0, float top = 0,
                      float right = 0, float bottom = 0);
// A view that stays whole on the screen at every interface size: it shrinks when the screen has
// less room than it was designed for, and moves back inside.
GameObject* KeptInside(GameObject* object, float margin = ui_style::kScreenMargin);

// A coloured (rounded) face; `hit` says whether it takes taps.
Image* Fill(GameObject& object, Color color, float radius = 0.0f, bool hit = true);
// A sprite in a child element, keeping its proportions, taking no taps.
Image* Picture(GameObject& parent, std::string_view sprite, Vector2 anchor, Vector2 position, Vector2 size);
// The same sprite on the object itself.
Image* PictureOn(GameObject& object, std::string_view sprite);
// A label on the object (bold and centred unless asked otherwise).
Label* Text(GameObject& object, float size, Color color = ui_style::kText, bool bold = true,
            HorizontalAlignment align = HorizontalAlignment::Center);
// A label in a child element.
Label* TextAt(GameObject& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
              float fontSize, Color color = ui_style::kText, bool bold = true,
              HorizontalAlignment align = HorizontalAlignment::Center);
// A caption that follows the language: the translation of `key`, again with every language change.
Label* Caption(GameObject& parent, std::string_view key, Vector2 anchor, Vector2 position, Vector2 size,
               float fontSize, Color color = ui_style::kText,
               HorizontalAlignment align = HorizontalAlignment::Center);
// Makes an existing label a caption that follows the language.
void Translate(Label& label, std::string_view key);

// A button with a coloured face.
Button* MakeButton(GameObject& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color, std::function<void()> onClick, float radius = ui_style::kButtonRadius);
// The caption across a button, `marginX` and `marginY` inside its edges: one line, made smaller
// where a language needs more room. The caller sets or translates its text.
Label* ButtonCaption(Button& button, float marginX = 12, float marginY = 4);
// A button with a translated caption across it (no caption when `key` is empty; the caller sets it).
Button* CaptionButton(GameObject& parent, std::string_view name, std::string_view key, Vector2 anchor,
                      Vector2 position, Vector2 size, Color color, std::function<void()> onClick,
                      Label** caption = nullptr);

// The close button (a cross) in a dialog's top-right corner.
Button* CloseButton(GameObject& dialog, std::function<void()> onClick);

// A scrolling list inside a dialog, `top` below its top edge; the wheel and a drag move it.
// Returns the content element, a column that grows with what is added to it.
GameObject* ScrollingList(GameObject& dialog, float top, float height, float spacing);

// A price element: the currency's icon and the amount beside it, `x` from the parent's left edge.
GameObject* Price(GameObject& parent, std::string_view sprite, float x, platform::Ref<Label>& label);

// A popup: a shade over the whole screen that takes every tap (a tap on it closes the popup),
// and the dialog in the middle with its title and close button. The dialog is the popup's first
// child: it grows in as the popup opens. The popup starts closed; `body` receives the dialog.
GameObject* PopupShade(GameObject& canvas, std::string_view name);
GameObject* PopupDialog(GameObject& root, std::string_view title, float height, std::function<void()> close);
template <class Popup>
Popup* MakePopup(GameObject& canvas, std::string_view name, std::string_view title, float height,
                 GameObject** body) {
    GameObject* root = PopupShade(canvas, name);
    auto* popup = root->AddComponent<Popup>();
    *body = PopupDialog(*root, title, height, [popup] { popup->Close(); });
    root->AddComponent<Button>()->onClick.AddListener([popup] { popup->Close(); });
    root->SetActive(false);
    return popup;
}

}  // namespace morvale::ui_layout
