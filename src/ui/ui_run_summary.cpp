#include "ui/ui_run_summary.h"

#include <string>
#include <vector>

#include "core/game_translations.h"
#include "meta/statistics_manager.h"
#include "platform/game_object.h"
#include "platform/ui/label.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_statistics.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;

UIRunSummary* UIRunSummary::Create(GameObject& dialog, float y) {
    GameObject* root = At("RunSummary", dialog, kTop, {0, y}, {kWidth, kHeight});
    auto* summary = root->AddComponent<UIRunSummary>();
    summary->textSummary = TextAt(*root, "Summary", kTop, {0, 0}, {kWidth, 60}, kHeadingSize, kText);
    summary->chart = UIChart::Create(*root, "Chart", kTop, {0, 76}, {kWidth, kHeight - 76});
    return summary;
}

void UIRunSummary::OnEnable() {
    Refresh();
}

void UIRunSummary::Refresh() {
    const StatisticsManager& manager = *StatisticsManager::Instance;
    const std::vector<GameStatistics::Wave> waves = manager.RunWaves();
    std::vector<std::string> labels;
    UIChart::Series kills{{}, kRed};
    for (const GameStatistics::Wave& wave : waves) {
        labels.push_back(std::to_string(wave.wave));
        kills.values.push_back(wave.Kills());
    }
    const GameStatistics::Totals totals = manager.RunTotals();
    SetText(textSummary,
            waves.empty() ? std::string()
                          : GameTranslations::t("Reached wave {0}", totals.highestWave) + " · " +
                                GameTranslations::t("Kills") + " " +
                                UIPopupStatistics::Format(UIPopupStatistics::Measure::Kills, totals.Kills()));
    if (UIChart* line = chart.Get()) {
        line->describe = [waves](size_t index) {
            return GameTranslations::t("Wave {0}", waves[index].wave) + ": " +
                   UIPopupStatistics::Format(UIPopupStatistics::Measure::Kills, waves[index].Kills());
        };
        line->Show(UIChart::Kind::Line, labels, {kills}, GameTranslations::t("Kills per wave"),
                   GameTranslations::t("Wave"), GameTranslations::t("No waves played yet"));
    }
}

}  // namespace morvale
