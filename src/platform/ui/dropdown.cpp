/*
 * Keeps a list of options with one chosen index, and builds the open list from ordinary elements
 * each time it is shown. The caption is rewritten after each change to the options or the index.
 * Show hangs a blocker under the canvas with the rows inside it, and `_list` refers to that
 * blocker, so Hide has one object to destroy. A click on a row comes back through Hide and
 * SetValue.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <utility>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshCaption();
}

// Appending keeps `_value` a valid index; into an empty list it makes the first new option the
// chosen one.
void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshCaption();
}

// Keeps `_value` within the options, or at 0 when there are none: with three options 7 becomes 2
// and -1 becomes 0.
int Dropdown::Clamp(int value) const {
    if (_options.empty()) {
        return 0;
    }
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    // Compared after clamping, so asking for 7 when the last of three options is already chosen
    // notifies nobody.
    const int clamped = Clamp(value);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    RefreshCaption();
    onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamp(value);
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    if (Label* caption = captionText.Get()) {
        caption->SetText(_options.empty() ? std::string() : _options[static_cast<size_t>(_value)]);
    }
}

void Dropdown::OnClick() {
    if (!IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

// The open list hangs under the canvas, not under this object, so it has to be closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Show() {
    // Closing first keeps it to one open list, and `_list` stays empty if the checks below give
    // up.
    Hide();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    const RectTransform* own = rectTransform();
    if (canvas == nullptr || own == nullptr || _options.empty()) {
        return;
    }
    // The list lies over everything on the canvas, with a blocker behind it that closes it.
    GameObject* blocker = GameObject::Create("Dropdown Blocker", canvas->gameObject());
    blocker->AddComponent<RectTransform>()->Stretch();
    auto* shade = blocker->AddComponent<Image>();
    shade->color = {0, 0, 0, 60};
    auto* closer = blocker->AddComponent<Button>();
    closer->onClick.AddListener([this] { Hide(); });

    const Rect& at = own->rect();
    // Six options at 110 need 660 units: under an element ending at 1500 on a canvas 1920 high
    // they would reach 2160, so the list goes above, or to the top edge if that is too short.
    const float height = itemHeight * static_cast<float>(_options.size());
    const Rect root = canvas->rootRect();
    // Below the drop-down when it fits, above it otherwise.
    const float top = at.yMax() + height <= root.yMax() ? at.yMax() : std::max(0.0f, at.y - height);
    GameObject* list = GameObject::Create("Dropdown List", blocker);
    list->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {at.x, top}, {at.width, height});
    auto* panel = list->AddComponent<Image>();
    panel->color = listColor;
    panel->cornerRadius = 16.0f;
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list);
        item->AddComponent<RectTransform>()->Place(
            {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, itemHeight * static_cast<float>(i)}, {at.width, itemHeight});
        auto* background = item->AddComponent<Image>();
        // RaycastGraphic does not look at colour, so a clear background can still take the row's
        // clicks.
        background->color = static_cast<int>(i) == _value ? chosenColor : Color::Clear();
        auto* button = item->AddComponent<Button>();
        button->targetGraphic = background;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([this, index] {
            // Closed before the choice is set, so listeners of `onValueChanged` already find the
            // list collapsed.
            Hide();
            SetValue(index);
        });
        GameObject* text = GameObject::Create("Text", item);
        text->AddComponent<RectTransform>()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
        auto* label = text->AddComponent<Label>();
        label->fontSize = itemFontSize;
        label->wrap = false;
        label->SetText(_options[i]);
    }
    _list = blocker;
}

void Dropdown::Hide() {
    if (GameObject* list = _list.Get()) {
        // Emptied before the destruction, so isExpanded is false at once and a nested Hide finds
        // nothing to do.
        _list.Reset();
        platform::Destroy(list);
    }
}

}  // namespace morvale::platform::ui
