#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"
#include "ui/ui_chart.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Label;
}
}  // namespace morvale::platform

namespace morvale {

// The run just lost, in the game-over popup: how far it went and how many it brought down, with
// its curve of kills per wave.
class UIRunSummary : public platform::Component {
  public:
    static constexpr float kWidth = 880.0f;
    static constexpr float kHeight = 560.0f;

    platform::Ref<UIChart> chart;
    platform::Ref<platform::ui::Label> textSummary;

    // The summary in a new element of the dialog, its top edge `y` below the dialog's.
    static UIRunSummary* Create(platform::GameObject& dialog, float y);

    void OnEnable() override;
    void Refresh();
};

}  // namespace morvale
