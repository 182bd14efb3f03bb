#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/game_statistics.h"
#include "platform/ref.h"
#include "ui/ui_chart.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// The player's statistics: one measure at a time (kills, damage dealt, damage taken, loot, bolts
// earned and spent, time), over the waves of this run or over all the runs, as a line, and
// broken down as bars (kills by enemy kind, the towers that dealt the most, …). Opened by the
// chart button at the left of the screen or "S".
class UIPopupStatistics : public UIPopup {
  public:
    enum class Scope { Run, AllTime };
    enum class Measure { Kills, DamageDealt, DamageTaken, Loot, Bolts, Time };
    static constexpr int kMeasures = 6;
    // The line shows the latest waves (or runs) up to this many.
    static constexpr size_t kMaxPoints = 50;
    // The towers named in the run's bars.
    static constexpr size_t kTopTowers = 5;

    platform::Ref<UIChart> chartLine;
    platform::Ref<UIChart> chartBars;
    platform::Ref<platform::ui::Label> textTotal;
    std::array<platform::Ref<platform::ui::Button>, 2> scopeButtons;
    std::array<platform::Ref<platform::ui::Button>, kMeasures> measureButtons;
    // The chart button on the head-up display.
    platform::Ref<platform::ui::Button> buttonOpen;

    static UIPopupStatistics* Create(platform::GameObject& canvas, PopupManager& manager);

    void OnEnable() override;
    void OnDisable() override;
    void SetScope(Scope scope);
    void SetMeasure(Measure measure);
    // Draws the charts anew from the statistics kept.
    void Refresh();
    Scope scope() const { return _scope; }
    Measure measure() const { return _measure; }

    // The translation key that names a measure.
    static const char* MeasureKey(Measure measure);
    // "Sniper, row 3".
    static std::string TowerName(const GameStatistics::TowerDamage& tower);
    // How a measure's value reads ("1.2K", "1:05").
    static std::string Format(Measure measure, float value);

  private:
    void ShowChoice();

    Scope _scope = Scope::Run;
    Measure _measure = Measure::Kills;
};

}  // namespace morvale
