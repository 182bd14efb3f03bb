/*
 * Small building blocks for interface layouts made in code. Element creates a child object with
 * its rectangle, the next helpers each add one graphic or caption to an existing object, and
 * TextButton combines them into a complete button. Callers think with y upwards, and Element alone
 * turns that into the toolkit's direction.
 */
#include "ui/reward_ui_parts.h"

#include "core/game_translations.h"
#include "ui/ui_translated_text.h"

namespace morvale::reward_ui {

using platform::GameObject;
using platform::Vector2;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::RectTransform;

GameObject* Element(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    // The toolkit counts y downwards from the top.
    const Vector2 flipped{anchor.x, 1.0f - anchor.y};
    // Both the anchor and the offset change direction. Anchor (0.5, 1) with position (0, -20)
    // becomes anchor (0.5, 0) with offset (0, 20), which is 20 units below the middle of the
    // parent's top edge.
    object->AddComponent<RectTransform>()->Place(flipped, flipped, {position.x, -position.y}, size);
    return object;
}

Image* Panel(GameObject& object, Color color, float radius) {
    auto* image = object.AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

Image* Picture(GameObject& object, std::string_view sprite) {
    auto* image = object.AddComponent<Image>();
    image->sprite = std::string(sprite);
    image->preserveAspect = true;
    // The picture takes no taps itself, so one laid over a button does not block it.
    image->raycastTarget = false;
    return image;
}

Label* Text(GameObject& object, float size, Color color) {
    auto* label = object.AddComponent<Label>();
    label->fontSize = size;
    label->minFontSize = 16.0f;
    label->color = color;
    label->bold = true;
    label->raycastTarget = false;
    return label;
}

void Caption(Label& label, std::string_view key) {
    auto* caption = label.gameObject()->AddComponent<UITranslatedText>();
    caption->key = std::string(key);
    // Sets the text at once, so the label has its words before any language change.
    label.SetText(GameTranslations::t(key));
}

Button* TextButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Label** caption) {
    GameObject* object = Element(name, parent, anchor, position, size);
    Image* face = Panel(*object, kAccent, 28.0f);
    auto* button = object->AddComponent<Button>();
    // The button works on the panel's image as its graphic; the label on top ignores taps.
    button->targetGraphic = face;
    GameObject* text = GameObject::Create("Text", object);
    text->AddComponent<RectTransform>()->Stretch(8, 0, 8, 0);
    Label* label = Text(*text, 40.0f, kPanel);
    // One line, made smaller where a language needs more room.
    label->wrap = false;
    // The label has no text yet. A caller that passes the pointer gets the label back to fill it,
    // for example through Caption.
    if (caption != nullptr) {
        *caption = label;
    }
    return button;
}

}  // namespace morvale::reward_ui
