/*
 * Builds interface elements in code: helpers create child objects, place them with a RectTransform
 * and attach the image, label or button they need. The larger helpers are assembled from the
 * smaller ones, so a change in Node, Fill or Text also reaches buttons, prices and popups. Callers
 * get plain pointers to the new objects or components and may adjust them afterwards. No state is
 * kept here and no helper looks for an existing element, so a second call adds a second one.
 */
#include "ui/ui_layout.h"

#include <string>
#include <utility>

#include "core/game_translations.h"
#include "data/visual_ids.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_list.h"
#include "ui/ui_translated_text.h"

namespace morvale::ui_layout {

using platform::ui::RectTransform;
using namespace ui_style;

GameObject* Node(std::string_view name, GameObject& parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                 Vector2 size) {
    GameObject* object = GameObject::Create(std::string(name), &parent);
    object->AddComponent<RectTransform>()->Place(anchor, pivot, position, size);
    return object;
}

// With pivot equal to anchor, offsets from the right or bottom edge are negative to move inwards:
// kTopRight with {-18, 18} puts the element's top-right corner 18 units left of and 18 below the
// parent's.
GameObject* At(std::string_view name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    return Node(name, parent, anchor, anchor, position, size);
}

GameObject* Stretched(std::string_view name, GameObject& parent, float left, float top, float right,
                      float bottom) {
    GameObject* object = GameObject::Create(std::string(name), &parent);
    object->AddComponent<RectTransform>()->Stretch(left, top, right, bottom);
    return object;
}

GameObject* KeptInside(GameObject* object, float margin) {
    object->GetComponent<RectTransform>()->KeepInside(margin);
    return object;
}

Image* Fill(GameObject& object, Color color, float radius, bool hit) {
    auto* image = object.AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = hit;
    return image;
}

Image* Picture(GameObject& parent, std::string_view sprite, Vector2 anchor, Vector2 position, Vector2 size) {
    return PictureOn(*At("Picture", parent, anchor, position, size), sprite);
}

// Taps pass through the sprite, so an icon laid over a button leaves the tap to the button's face.
Image* PictureOn(GameObject& object, std::string_view sprite) {
    auto* image = object.AddComponent<Image>();
    image->sprite = std::string(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Label* Text(GameObject& object, float size, Color color, bool bold, HorizontalAlignment align) {
    auto* label = object.AddComponent<Label>();
    label->fontSize = size;
    // The lower bound for a label that shrinks to fit; ButtonCaption relies on it because its text
    // cannot wrap.
    label->minFontSize = kMinTextSize;
    label->color = color;
    label->bold = bold;
    label->horizontal = align;
    return label;
}

Label* TextAt(GameObject& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
              float fontSize, Color color, bool bold, HorizontalAlignment align) {
    return Text(*At(name, parent, anchor, position, size), fontSize, color, bold, align);
}

Label* Caption(GameObject& parent, std::string_view key, Vector2 anchor, Vector2 position, Vector2 size,
               float fontSize, Color color, HorizontalAlignment align) {
    // The key doubles as the object's name; the text itself is left to UITranslatedText.
    Label* label = TextAt(parent, key, anchor, position, size, fontSize, color, true, align);
    label->gameObject()->AddComponent<UITranslatedText>()->key = std::string(key);
    return label;
}

void Translate(Label& label, std::string_view key) {
    label.gameObject()->AddComponent<UITranslatedText>()->key = std::string(key);
    // Sets the text at once, where Caption leaves the first translation to the component.
    label.SetText(GameTranslations::t(key));
}

Button* MakeButton(GameObject& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color, std::function<void()> onClick, float radius) {
    GameObject* object = At(name, parent, anchor, position, size);
    // The face comes first because the button needs it as its target graphic; Fill's default `hit`
    // lets it take the taps.
    Image* face = Fill(*object, color, radius);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = face;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

Label* ButtonCaption(Button& button, float marginX, float marginY) {
    GameObject* text = Stretched("Text", *button.gameObject(), marginX, marginY, marginX, marginY);
    Label* label = Text(*text, kButtonSize, kDark);
    label->wrap = false;
    return label;
}

Button* CaptionButton(GameObject& parent, std::string_view name, std::string_view key, Vector2 anchor,
                      Vector2 position, Vector2 size, Color color, std::function<void()> onClick,
                      Label** caption) {
    Button* button = MakeButton(parent, name, anchor, position, size, color, std::move(onClick));
    Label* label = ButtonCaption(*button);
    // With an empty key no UITranslatedText is attached, so text set by the caller has no
    // translation component competing with it.
    if (!key.empty()) {
        label->gameObject()->AddComponent<UITranslatedText>()->key = std::string(key);
    }
    if (caption != nullptr) {
        *caption = label;
    }
    return button;
}

Button* CloseButton(GameObject& dialog, std::function<void()> onClick) {
    // A radius of 48, half of the 96-unit side, makes the face a circle. The 56-unit cross is
    // centred in it, leaving 20 units on each side.
    Button* close =
        MakeButton(dialog, "Close", kTopRight, {-18, 18}, {96, 96}, kCard, std::move(onClick), 48.0f);
    Picture(*close->gameObject(), visual_ids::kUiClose, kCentre, {0, 0}, {56, 56});
    return close;
}

GameObject* ScrollingList(GameObject& dialog, float top, float height, float spacing) {
    // Anchored at the top centre, the window is 60 units narrower than the popup width, which
    // leaves 30 on each side of a dialog of that width.
    GameObject* window = At("List", dialog, kTop, {0, top}, {kPopupWidth - 60, height});
    // The fill is invisible but still a tap target, so the gaps between rows belong to the list
    // too.
    Fill(*window, platform::ui::Color::Clear());
    auto* list = window->AddComponent<platform::ui::ScrollList>();
    // The content is a child of the window and is what the caller fills. Its height follows its
    // rows through `fitContent`, and the ScrollList must be given its rect to know what to move.
    GameObject* content = GameObject::Create("Content", window);
    auto* rect = content->AddComponent<RectTransform>();
    auto* column = content->AddComponent<platform::ui::VerticalLayoutGroup>();
    column->spacing = spacing;
    column->fitContent = true;
    list->content = rect;
    return content;
}

GameObject* Price(GameObject& parent, std::string_view sprite, float x, platform::Ref<Label>& label) {
    GameObject* price = At("Price", parent, kLeft, {x, 0}, {150, 56});
    // The icon covers 0 to 48 and the amount starts at 54, a gap of 6; its 96 units then end
    // exactly at the element's width of 150.
    Picture(*price, sprite, kLeft, {0, 0}, {48, 48});
    // The label is handed back through the reference so the caller can write the amount, which
    // starts without text here.
    label =
        TextAt(*price, "Amount", kLeft, {54, 0}, {96, 56}, kBodySize, kText, true, HorizontalAlignment::Left);
    return price;
}

GameObject* PopupShade(GameObject& canvas, std::string_view name) {
    // Default margins of zero make the shade cover the whole canvas.
    GameObject* root = Stretched(name, canvas);
    Fill(*root, kShade);
    return root;
}

GameObject* PopupDialog(GameObject& root, std::string_view title, float height, std::function<void()> close) {
    // MakePopup calls this before anything else is added under the root, which makes the dialog
    // child 0, the one UIPopup scales. Adding another child earlier would animate the wrong
    // object.
    GameObject* dialog = KeptInside(At("Dialog", root, kCentre, {0, 0}, {kPopupWidth, height}), 16.0f);
    Fill(*dialog, kDialog, kDialogRadius);
    // Taps on the dialog stay in the dialog.
    dialog->AddComponent<Button>();
    if (!title.empty()) {
        Caption(*dialog, title, kTop, {0, 24}, {kPopupWidth - 220, 90}, kTitleSize, kAccent);
    }
    CloseButton(*dialog, std::move(close));
    return dialog;
}

}  // namespace morvale::ui_layout
