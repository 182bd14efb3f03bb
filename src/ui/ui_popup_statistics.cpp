/*
 * Draws the statistics popup: a line chart over waves or runs, a bar chart that breaks the same
 * measure down, and a total. The chosen scope and measure are the whole state; a button changes
 * one of them and calls Refresh, which rebuilds everything from StatisticsManager. LinePoints
 * picks the points, Values turns a point into numbers and Breakdown supplies the bars. Refresh
 * also runs when the popup is enabled, when a wave ends and when the language changes, so
 * StatisticsManager::Instance has to exist before the popup is enabled.
 */
#include "ui/ui_popup_statistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/tower_types.h"
#include "data/visual_ids.h"
#include "meta/statistics_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;
using Measure = UIPopupStatistics::Measure;
using Scope = UIPopupStatistics::Scope;
using Totals = GameStatistics::Totals;

constexpr Color kGold{242, 194, 48, 255};
constexpr Color kCyan{57, 181, 224, 255};
constexpr Color kBlue{62, 158, 181, 255};

// Translation keys in the order of the kill counters, since Breakdown uses one index for both. A
// new kind needs its key at the same position; a missing one would leave a null pointer here
// without a compile error.
constexpr const char* kKindKeys[GameStatistics::kEnemyKinds] = {"Meatballs", "Punks", "Jetmen", "Pyromen",
                                                                "Trucks"};
// Indexed by tower type, both for the damage by type and for the names of single towers.
constexpr const char* kTypeKeys[GameStatistics::kTowerTypes] = {"Basic", "Sniper", "Gunner", "Bomber"};

// One colour for each measure, shared by the line and the bars. For bolts it is the colour of the
// earned line; Refresh gives the spent line its own.
Color MeasureColor(Measure measure) {
    switch (measure) {
        case Measure::Kills:
            return kRed;
        case Measure::DamageDealt:
            return kBlue;
        case Measure::DamageTaken:
            return kDanger;
        case Measure::Loot:
            return kGold;
        case Measure::Bolts:
            return kGreen;
        case Measure::Time:
            return kCyan;
    }
    return kAccent;
}

// The values a measure draws as lines (bolts: earned and spent).
std::vector<float> Values(Measure measure, const Totals& totals) {
    // Bolts gives two values and the other measures give one. Refresh creates as many series as
    // there are values here, so both places must change together. The first value is the one used
    // for ranking and for a single total.
    switch (measure) {
        case Measure::Kills:
            return {totals.Kills()};
        case Measure::DamageDealt:
            return {totals.Damage()};
        case Measure::DamageTaken:
            return {totals.damageTaken};
        case Measure::Loot:
            // The line counts the bolts from loot; drops appear in the bars.
            return {totals.lootBolts};
        case Measure::Bolts:
            return {totals.boltsEarned, totals.boltsSpent};
        case Measure::Time:
            return {totals.seconds};
    }
    return {0.0f};
}

// The points of the line: the latest waves of the run, or every run with the current one last.
struct Points {
    std::vector<Totals> totals;
    std::vector<int32_t> numbers;
};

// Collects the points oldest first. The two vectors run in parallel: numbers[i] names the wave or
// run that totals[i] belongs to.
Points LinePoints(Scope scope, const StatisticsManager& manager) {
    Points points;
    if (scope == Scope::Run) {
        for (const GameStatistics::Wave& wave : manager.RunWaves()) {
            points.totals.push_back(wave.AsTotals());
            points.numbers.push_back(wave.wave);
        }
    } else {
        for (const GameStatistics::Run& run : manager.statistics().runs) {
            points.totals.push_back(run.totals);
            points.numbers.push_back(run.number);
        }
        // The run in play is not among the stored runs, so it is added at the end. It is left out
        // until it has a wave finished or under way, which avoids an empty last point.
        const Totals current = manager.RunTotals();
        if (current.waves > 0 || manager.WaveUnderWay()) {
            points.totals.push_back(current);
            points.numbers.push_back(manager.statistics().current.number);
        }
    }
    // Drops the oldest points from the front: with three more than kMaxPoints, the first three go.
    // Both vectors lose the same number, or the names would slip against the values.
    if (points.totals.size() > UIPopupStatistics::kMaxPoints) {
        const auto drop = static_cast<std::ptrdiff_t>(points.totals.size() - UIPopupStatistics::kMaxPoints);
        points.totals.erase(points.totals.begin(), points.totals.begin() + drop);
        points.numbers.erase(points.numbers.begin(), points.numbers.begin() + drop);
    }
    return points;
}

std::string PointName(Scope scope, int32_t number) {
    return GameTranslations::t(scope == Scope::Run ? "Wave {0}" : "Run {0}", number);
}

// Labels and values match by position. Colours stay empty unless the bars need different ones, as
// with loot and bolts.
struct Bars {
    std::vector<std::string> labels;
    std::vector<float> values;
    std::vector<Color> colors = {};
};

// The towers of the run that dealt the most, by the spot they stand on.
Bars TopTowers(const std::vector<GameStatistics::Wave>& waves) {
    // The waves are ranked by GameStatistics, which is given kTopTowers as the limit; the order it
    // returns is kept.
    Bars bars;
    for (const GameStatistics::TowerDamage& tower :
         GameStatistics::TopTowers(waves, UIPopupStatistics::kTopTowers)) {
        bars.labels.push_back(UIPopupStatistics::TowerName(tower));
        bars.values.push_back(tower.damage);
    }
    return bars;
}

// The highest points of the line, highest first.
Bars Highest(Measure measure, Scope scope, const Points& points) {
    // Sorts indices instead of the points, because Refresh still needs the points in time order
    // and each index leads to both the value and the number.
    std::vector<size_t> order(points.totals.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Stable, so equal points stay in time order: values 4, 9, 9, 2 give the order 1, 2, 0, 3.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Values(measure, points.totals[a]).front() > Values(measure, points.totals[b]).front();
    });
    // Keeps five at the most. Without the minimum, a shorter list would grow to five and be padded
    // with index 0, repeating the first point.
    order.resize(std::min<size_t>(order.size(), 5));
    Bars bars;
    for (size_t i : order) {
        bars.labels.push_back(PointName(scope, points.numbers[i]));
        bars.values.push_back(Values(measure, points.totals[i]).front());
    }
    return bars;
}

// The name over the bars of a measure.
const char* BreakdownKey(Measure measure, Scope scope) {
    // The titles must follow the choices in Breakdown, which fills the bars for the same measure
    // and scope.
    const bool run = scope == Scope::Run;
    switch (measure) {
        case Measure::Kills:
            return "By enemy kind";
        case Measure::DamageDealt:
            return run ? "Top towers" : "By tower type";
        case Measure::DamageTaken:
            return run ? "Hardest waves" : "Hardest runs";
        case Measure::Time:
            return run ? "Longest waves" : "Longest runs";
        case Measure::Loot:
        case Measure::Bolts:
            // Loot and bolts have no title of their own and fall through to the name of the
            // measure.
            break;
    }
    return UIPopupStatistics::MeasureKey(measure);
}

Bars Breakdown(Measure measure, Scope scope, const StatisticsManager& manager, const Points& points) {
    // Taken whole from the manager and not summed from the points, so the limit of kMaxPoints does
    // not touch these bars.
    const Totals totals = scope == Scope::Run ? manager.RunTotals() : manager.AllTimeTotals();
    Bars bars;
    switch (measure) {
        case Measure::Kills:
            for (size_t i = 0; i < GameStatistics::kEnemyKinds; ++i) {
                bars.labels.push_back(GameTranslations::t(kKindKeys[i]));
                bars.values.push_back(totals.kills[i]);
            }
            return bars;
        case Measure::DamageDealt:
            // A single run can name its towers by where they stand; over all runs the damage is
            // grouped by tower type.
            if (scope == Scope::Run) {
                return TopTowers(manager.RunWaves());
            }
            for (size_t i = 0; i < GameStatistics::kTowerTypes; ++i) {
                bars.labels.push_back(GameTranslations::t(kTypeKeys[i]));
                bars.values.push_back(totals.damageByType[i]);
            }
            return bars;
        case Measure::Loot:
            bars.labels = {GameTranslations::t("Bolts"), GameTranslations::t("Drops")};
            bars.values = {totals.lootBolts, totals.lootDrops};
            // The two bars show different things, so they get a colour each in place of the
            // measure's one.
            bars.colors = {kGold, kCyan};
            return bars;
        case Measure::Bolts:
            bars.labels = {GameTranslations::t("Earned"), GameTranslations::t("Spent")};
            bars.values = {totals.boltsEarned, totals.boltsSpent};
            // The same colours as the earned and spent lines above, so both charts read alike.
            bars.colors = {kGreen, kRed};
            return bars;
        case Measure::DamageTaken:
        case Measure::Time:
            // These have no parts to split into, so the bars rank the points of the line instead.
            return Highest(measure, scope, points);
    }
    return bars;
}

}  // namespace

// Gives the translation key, not the translated text. Create also uses it to name the buttons,
// while Refresh translates it for the chart titles.
const char* UIPopupStatistics::MeasureKey(Measure measure) {
    switch (measure) {
        case Measure::Kills:
            return "Kills";
        case Measure::DamageDealt:
            return "Damage dealt";
        case Measure::DamageTaken:
            return "Damage taken";
        case Measure::Loot:
            return "Loot";
        case Measure::Bolts:
            return "Bolts";
        case Measure::Time:
            return "Time";
    }
    return "Kills";
}

std::string UIPopupStatistics::TowerName(const GameStatistics::TowerDamage& tower) {
    // Forces the type into the range of kTypeKeys: -2 becomes 0, "Basic", and a type past the end
    // becomes the last one. The negative check comes before the cast, as -2 cast to size_t would
    // be huge and end up as the last type.
    const size_t type =
        std::min<size_t>(static_cast<size_t>(std::max(0, tower.type)), GameStatistics::kTowerTypes - 1);
    return GameTranslations::t("{0}, row {1}", GameTranslations::t(kTypeKeys[type]), tower.row);
}

std::string UIPopupStatistics::Format(Measure measure, float value) {
    // Infinity and NaN are shown as zero, before either formatter sees them.
    if (!std::isfinite(value)) {
        value = 0;
    }
    if (measure == Measure::Time) {
        return Misc::ToTime(value, false);
    }
    return UIChart::Number(value);
}

UIPopupStatistics* UIPopupStatistics::Create(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupStatistics>(canvas, "StatisticsPopup", "Statistics", 1600, &body);
    manager.statisticsPopup = popup;

    // The position in these arrays is cast to a Scope, so their order must follow the enum: this
    // run first, all time second.
    const char* scopeKeys[2] = {"This run", "All time"};
    const char* scopeShortcuts[2] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i) {
        const auto scope = static_cast<Scope>(i);
        Button* button =
            CaptionButton(*body, scopeKeys[i], scopeKeys[i], kTop, {i == 0 ? -220.0f : 220.0f, 130},
                          {420, 96}, kCard, [popup, scope] { popup->SetScope(scope); });
        // Stored at the index of its scope; ShowChoice relies on that to find the chosen button.
        popup->scopeButtons[static_cast<size_t>(i)] = button;
        manager.BindKey(scopeShortcuts[i], button, scopeKeys[i]);
    }
    for (int i = 0; i < kMeasures; ++i) {
        const auto measure = static_cast<Measure>(i);
        // Three columns centred on the middle, filled row by row. Button 5 gets column 5 % 3 - 1 =
        // 1, so x is 300, and row 5 / 3 = 1, so y is 350. The whole-number division is what picks
        // the row.
        const float x = static_cast<float>(i % 3 - 1) * 300.0f;
        const float y = 250.0f + static_cast<float>(i / 3) * 100.0f;
        Button* button = CaptionButton(*body, MeasureKey(measure), MeasureKey(measure), kTop, {x, y},
                                       {288, 88}, kCard, [popup, measure] { popup->SetMeasure(measure); });
        popup->measureButtons[static_cast<size_t>(i)] = button;
        // The number keys count from 1, so measure 0 is on "1".
        manager.BindKey(std::to_string(i + 1), button, MeasureKey(measure));
    }
    popup->textTotal = TextAt(*body, "Total", kTop, {0, 452}, {880, 56}, kHeadingSize, kText);
    popup->chartLine = UIChart::Create(*body, "Line", kTop, {0, 520}, {900, 540});
    popup->chartBars = UIChart::Create(*body, "Bars", kTop, {0, 1080}, {900, 480});

    // The chart button at the left edge, under the top bar.
    GameObject* holder = Node("StatisticsButton", canvas, kTopLeft, kTopLeft, {12, 342}, {100, 100});
    Button* open = MakeButton(
        *holder, "Button", kCentre, {0, 0}, {100, 100}, kCard, [popup] { popup->Show(); }, 50.0f);
    Picture(*open->gameObject(), visual_ids::kUiStatistics, kCentre, {0, 0}, {72, 72});
    popup->buttonOpen = open;
    manager.BindKey("S", open, "Statistics");
    return popup;
}

// While disabled the popup hears no events, so it registers first and then refreshes to catch up
// with what it missed.
void UIPopupStatistics::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UIPopupStatistics::Refresh);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIPopupStatistics::Refresh);
    Refresh();
}

void UIPopupStatistics::OnDisable() {
    // Mirrors the registrations in OnEnable pair by pair. An event added there must be removed
    // here as well, or the broker would keep calling a disabled popup.
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UIPopupStatistics::Refresh);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIPopupStatistics::Refresh);
    UIPopup::OnDisable();
}

void UIPopupStatistics::SetScope(Scope scope) {
    _scope = scope;
    Refresh();
}

void UIPopupStatistics::SetMeasure(Measure measure) {
    _measure = measure;
    Refresh();
}

void UIPopupStatistics::ShowChoice() {
    // Recolours the face and the caption together, so that the text stays readable on the accent
    // colour. A button that is missing is skipped.
    const auto mark = [](platform::ui::Button* button, bool chosen) {
        if (button == nullptr) {
            return;
        }
        if (auto* face = button->gameObject()->GetComponent<platform::ui::Image>()) {
            face->color = chosen ? kAccent : kCard;
        }
        if (auto* caption = button->gameObject()->GetComponentInChildren<platform::ui::Label>()) {
            caption->color = chosen ? kDark : kText;
        }
    };
    for (size_t i = 0; i < scopeButtons.size(); ++i) {
        // The position in the array is the value of the enum, as Create stored them.
        mark(scopeButtons[i].Get(), static_cast<size_t>(_scope) == i);
    }
    for (size_t i = 0; i < measureButtons.size(); ++i) {
        mark(measureButtons[i].Get(), static_cast<size_t>(_measure) == i);
    }
}

void UIPopupStatistics::Refresh() {
    // Marks the buttons first, so they follow the choice even when there is nothing to draw.
    ShowChoice();
    const StatisticsManager& manager = *StatisticsManager::Instance;
    const Measure measure = _measure;
    const Scope scope = _scope;
    const Points points = LinePoints(scope, manager);

    std::vector<std::string> labels;
    // Must match the number of values that Values returns, since the loop below reads values[s]
    // for each series.
    std::vector<UIChart::Series> series(measure == Measure::Bolts ? 2 : 1);
    series[0].color = MeasureColor(measure);
    if (series.size() > 1) {
        series[1].color = kRed;
    }
    Totals sum;
    for (size_t i = 0; i < points.totals.size(); ++i) {
        labels.push_back(std::to_string(points.numbers[i]));
        const std::vector<float> values = Values(measure, points.totals[i]);
        for (size_t s = 0; s < series.size(); ++s) {
            series[s].values.push_back(values[s]);
        }
        // Adds up the points that are drawn; the total under the buttons comes from this sum.
        sum.Add(points.totals[i]);
    }
    const std::string empty = GameTranslations::t("No waves played yet");
    // Captures the measure by value because the charts keep this function after Refresh has
    // returned.
    const auto format = [measure](float value) { return Format(measure, value); };
    if (UIChart* line = chartLine.Get()) {
        line->format = format;
        // Copies for the describe function, which also outlives this call; references to the local
        // points and series would be left dangling.
        const std::vector<int32_t> numbers = points.numbers;
        const std::vector<UIChart::Series> copy = series;
        // Two lines are told apart by name.
        std::vector<std::string> names;
        if (copy.size() > 1) {
            names = {GameTranslations::t("Earned") + " ", GameTranslations::t("Spent") + " "};
        }
        // Builds the text for one point. With formatted values 120 and 45, wave 7 of the bolts
        // reads "Wave 7: Earned 120 · Spent 45"; a measure with one line has no names and reads
        // "Wave 7: 120".
        line->describe = [scope, numbers, copy, names, format](size_t index) {
            std::string text = PointName(scope, numbers[index]) + ":";
            for (size_t s = 0; s < copy.size(); ++s) {
                text += (s == 0 ? " " : " · ") + (s < names.size() ? names[s] : std::string()) +
                        format(copy[s].values[index]);
            }
            return text;
        };
        line->Show(UIChart::Kind::Line, labels, series, GameTranslations::t(MeasureKey(measure)),
                   GameTranslations::t(scope == Scope::Run ? "Wave" : "Run"), empty);
    }
    if (UIChart* bars = chartBars.Get()) {
        Bars breakdown = Breakdown(measure, scope, manager, points);
        // With no points the breakdown would still hold labelled bars of zero for kills, loot and
        // bolts. Clearing it passes an empty chart along with the note that no waves were played.
        if (points.totals.empty()) {
            breakdown = {};
        }
        bars->format = format;
        // The bars have their label and value, so they get no text function of their own.
        bars->describe = nullptr;
        bars->Show(UIChart::Kind::Bars, breakdown.labels,
                   {{breakdown.values, MeasureColor(measure), breakdown.colors}},
                   GameTranslations::t(BreakdownKey(measure, scope)), "", empty);
    }
    const std::vector<float> total = Values(measure, sum);
    std::string text = GameTranslations::t("Total: {0}", Format(measure, total.front()));
    // Earned and spent are shown side by side, as one sum of the two would mean nothing.
    if (measure == Measure::Bolts) {
        text = GameTranslations::t("Earned") + " " + Format(measure, total[0]) + " · " +
               GameTranslations::t("Spent") + " " + Format(measure, total[1]);
    }
    // Without points the line is left blank instead of showing a total of zero.
    SetText(textTotal, points.totals.empty() ? std::string() : text);
}

}  // namespace morvale
