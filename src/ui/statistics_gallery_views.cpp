/*
 * Provides gallery views that show the statistics and game-over popups filled with invented
 * numbers. Showing a view first sets the player's statistics aside and installs the sample, then
 * opens the popup; hiding it closes the popups and restores what was set aside. The copy set aside
 * is shared by all the views here, so every show has to be followed by PutBack in the end.
 */
#include "ui/statistics_gallery_views.h"

#include <cctype>
#include <optional>
#include <string>

#include "meta/statistics_manager.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_statistics.h"

namespace morvale {
namespace {

// The player's statistics while the gallery shows made-up ones.
std::optional<GameStatistics> kept;

void UseSample() {
    if (StatisticsManager* manager = StatisticsManager::Instance.Get()) {
        // Only the first call keeps a copy. If a second view is shown before PutBack ran, the
        // manager already holds the sample, and copying again would lose the player's numbers.
        if (!kept) {
            kept = manager->statistics();
        }
        manager->SetStatistics(SampleStatistics());
    }
}

void PutBack() {
    // OpenPopups returns its own list, so hiding a popup cannot disturb this loop even if the
    // manager's stack changes.
    for (UIPopup* popup : PopupManager::Instance->OpenPopups()) {
        popup->Hide();
    }
    if (StatisticsManager* manager = StatisticsManager::Instance.Get(); manager != nullptr && kept) {
        manager->SetStatistics(*kept);
    }
    // Emptied so that the next UseSample takes a fresh copy; an old one left here would later
    // bring back outdated statistics.
    kept.reset();
}

// Turns the measure's key into a view name: a key such as "Damage dealt" would give
// "statistics-damage-dealt". The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string ViewName(UIPopupStatistics::Measure measure) {
    std::string name = UIPopupStatistics::MeasureKey(measure);
    for (char& c : name) {
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "statistics-" + name;
}

InterfaceGallery::View Statistics(UIPopupStatistics::Scope scope, UIPopupStatistics::Measure measure,
                                  std::string name) {
    return {std::move(name),
            [scope, measure] {
                // The sample has to be in place before the popup opens and reads its numbers.
                UseSample();
                if (UIPopupStatistics* popup = PopupManager::Instance->statisticsPopup.Get()) {
                    popup->Show();
                    popup->SetScope(scope);
                    popup->SetMeasure(measure);
                    // The value of one point, as a tap shows it.
                    if (popup->chartLine && popup->chartLine->Points() > 0) {
                        popup->chartLine->Select(popup->chartLine->Points() - 2);
                    }
                }
            },
            PutBack};
}

}  // namespace

GameStatistics SampleStatistics() {
    GameStatistics statistics;
    // Two runs before this one, their totals only.
    for (int32_t run = 1; run <= 2; ++run) {
        GameStatistics::Wave wave;
        wave.wave = 6 + run * 5;
        wave.kills = {40.0f * run, 22.0f * run, 9.0f * run, 5.0f * run, 2.0f * run};
        wave.towers = {{0, 1, 0, 5200.0f * run}, {3, 2, 1, 8100.0f * run}, {5, 3, 3, 4400.0f * run}};
        wave.damageTaken = 1900.0f * run;
        wave.lootBolts = 900.0f * run;
        wave.lootDrops = 6.0f * run;
        wave.boltsEarned = 6400.0f * run;
        wave.boltsSpent = 5200.0f * run;
        wave.seconds = 640.0f * run;
        wave.lost = true;
        // Each of these runs is a single closed wave, numbered 11 and then 16, and EndRun finishes
        // the run before the next begins.
        statistics.CloseWave(wave);
        statistics.EndRun();
    }
    // Fourteen waves of this one, each a little harder than the last.
    for (int32_t n = 1; n <= 14; ++n) {
        const float f = static_cast<float>(n);
        GameStatistics::Wave wave;
        wave.wave = n;
        // Kinds of enemy join as the waves go on: the third from wave 4, the fourth from wave 7,
        // the fifth on waves 5 and 10 only. Wave 10 gives 21, 12, 7, 2 and 1.
        wave.kills = {6 + f * 1.5f, 2 + f, f > 3 ? f - 3 : 0, f > 6 ? (f - 6) * 0.5f : 0,
                      n % 5 == 0 ? 1.0f : 0};
        wave.towers = {{0, 1, 0, 120 + f * 40},
                       {1, 1, 2, f > 2 ? 60 + f * 55 : 0},
                       {4, 2, 1, f > 5 ? f * 90 : 0},
                       {8, 3, 3, f > 8 ? f * 70 : 0}};
        // Every fourth wave hits much harder, which gives the chart visible peaks: 76 on wave 3,
        // 400 on wave 4, 100 on wave 5.
        wave.damageTaken = n % 4 == 0 ? 320 + f * 20 : 40 + f * 12;
        wave.lootBolts = 30 + f * 14;
        wave.lootDrops = n % 3 == 0 ? 1.0f : 0.0f;
        wave.boltsEarned = 120 + f * 60;
        wave.boltsSpent = n % 2 == 0 ? 200 + f * 45 : 60 + f * 20;
        wave.seconds = 38 + f * 6 + (n % 5 == 0 ? 25 : 0);
        statistics.CloseWave(wave);
    }
    // There is no EndRun after the fourteen waves, so they remain the current run, which the views
    // with the Run scope show.
    return statistics;
}

std::vector<InterfaceGallery::View> StatisticsGalleryViews() {
    std::vector<InterfaceGallery::View> views;
    // Relies on the measures being numbered from 0 without gaps up to kMeasures - 1.
    for (int i = 0; i < UIPopupStatistics::kMeasures; ++i) {
        const auto measure = static_cast<UIPopupStatistics::Measure>(i);
        views.push_back(Statistics(UIPopupStatistics::Scope::Run, measure, ViewName(measure)));
    }
    views.push_back(Statistics(UIPopupStatistics::Scope::AllTime, UIPopupStatistics::Measure::DamageDealt,
                               "statistics-all-time"));
    views.push_back({"game-over-summary",
                     [] {
                         UseSample();
                         if (UIPopupGameOver* popup = PopupManager::Instance->gameOverPopup.Get()) {
                             popup->Show();
                         }
                     },
                     PutBack});
    return views;
}

}  // namespace morvale
