#pragma once

#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

class Canvas;
class Label;

// A drop-down list (the language list): it shows the chosen option in `captionText`; a click
// opens the list of all options over everything else on its canvas, a click on an option chooses
// it and closes the list, a click beside the list closes it. `onValueChanged` hears real
// changes of the choice only.
class Dropdown : public Selectable {
  public:
    Ref<Label> captionText;
    UIEvent<int> onValueChanged;
    // Look of the open list, canvas units; its panel and the colour behind the chosen option.
    float itemHeight = 110.0f;
    float itemFontSize = 44.0f;
    Color listColor{40, 40, 40, 240};
    Color chosenColor{255, 255, 255, 60};

    const std::vector<std::string>& options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    int value() const { return _value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    bool isExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();

    void OnClick() override;
    void OnDisable() override;

  private:
    void RefreshCaption();
    int Clamp(int value) const;

    std::vector<std::string> _options;
    int _value = 0;
    Ref<GameObject> _list;
};

}  // namespace morvale::platform::ui
