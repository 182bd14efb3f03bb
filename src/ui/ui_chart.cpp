/*
 * Builds a chart element and redraws its contents from data. Show stores the labels and series,
 * empties the plot, takes one scale from AxisMax and hands it to the drawing methods, which place
 * everything through PointAt and BarAt in the plot's own coordinates, y downwards. Drawing also
 * fills two parallel lists, hit buttons and marks, with one entry per label in label order. A tap
 * on a hit button and the hover check in Update both end in Select, which moves the visible mark
 * and writes the value line. Create has to come first, as it makes the plot and texts that Show
 * fills.
 */
#include "ui/ui_chart.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/misc.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;
using platform::ui::Rect;

constexpr Color kAxis{168, 182, 196, 255};
constexpr Color kGrid{168, 182, 196, 60};
// Fully transparent: the hit areas use it to take the pointer without being seen, and DrawLines
// uses it to blank out dots.
constexpr Color kNoHit{0, 0, 0, 0};
constexpr float kDot = 18.0f;
constexpr float kLabelSize = 24.0f;

Vector2 PlotSize(const platform::GameObject* plot) {
    if (plot == nullptr) {
        return {};
    }
    const auto* rect = plot->GetComponent<platform::ui::RectTransform>();
    return rect != nullptr ? rect->sizeDelta : Vector2{};
}

// NaN and infinities count as 0. A NaN would pass through std::clamp unchanged and end up in an
// element's position, and an infinity would wreck the scale.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// The plot is what remains inside the margins: a chart of 1000 by 500 gets a plot of 856 by 352
// (1000 - 120 - 24 and 500 - 64 - 84).
UIChart* UIChart::Create(platform::GameObject& parent, std::string_view name, Vector2 anchor,
                         Vector2 position, Vector2 size) {
    GameObject* root = At(name, parent, anchor, position, size);
    Fill(*root, kCard, kCardRadius, false);
    auto* chart = root->AddComponent<UIChart>();
    const Vector2 plotSize{size.x - kLeft - kRight, size.y - kTop - kBottom};
    chart->plot = At("Plot", *root, kTopLeft, {kLeft, kTop}, plotSize);
    chart->textValue = TextAt(*root, "Value", kTopLeft, {kLeft, 8}, {size.x - kLeft - kRight, 48}, kBodySize,
                              kAccent, true, HorizontalAlignment::Right);
    // Shares the strip above the plot with the value line: this name reads from the left over 45%
    // of the width, while the value is aligned to the right.
    chart->textAxisY = TextAt(*root, "AxisY", kTopLeft, {16, 8}, {size.x * 0.45f, 48}, kSmallSize, kMuted,
                              true, HorizontalAlignment::Left);
    chart->textAxisX = TextAt(*root, "AxisX", kBottomRight, {-kRight, -4}, {size.x * 0.5f, 36}, kSmallSize,
                              kMuted, true, HorizontalAlignment::Right);
    chart->textEmpty = TextAt(*root, "Empty", kCentre, {0, 0}, {size.x - 80, 120}, kBodySize, kMuted);
    return chart;
}

// The search starts at 0, so negative values never move the scale.
float UIChart::AxisMax(const std::vector<Series>& series) {
    float largest = 0;
    for (const Series& one : series) {
        for (float value : one.values) {
            largest = std::max(largest, Finite(value));
        }
    }
    // The logarithm below needs a positive number, and callers divide by the result, so an empty
    // or all-zero chart gets a scale of 1.
    if (largest <= 0) {
        return 1.0f;
    }
    // The power of ten at or below the largest value. For 300 it is 100, and the steps 100, 200
    // and 250 are too small, so the scale ends at 500. For 0.03 it is 0.01 and the scale ends at
    // 0.05.
    const float power = std::pow(10.0f, std::floor(std::log10(largest)));
    for (float step : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f}) {
        // A hair of slack: 300 is on a scale of 500, not of 1000 by a rounding error.
        if (largest <= step * power * 1.0001f) {
            return step * power;
        }
    }
    // Reached only if rounding in the logarithm or the power leaves the value above ten times the
    // power.
    return 10.0f * power;
}

// Example: in a plot of 800 by 300 with five points and a scale of 500, index 1 with value 250
// lies at x = 800 * 1 / 4 = 200 and y = 300 * (1 - 0.5) = 150. A single point is handled apart
// because count - 1 would be a zero divisor.
Vector2 UIChart::PointAt(size_t index, size_t count, float value, float axisMax, Vector2 size) {
    const float x =
        count <= 1 ? size.x * 0.5f : size.x * static_cast<float>(index) / static_cast<float>(count - 1);
    const float share = axisMax > 0 ? std::clamp(Finite(value) / axisMax, 0.0f, 1.0f) : 0.0f;
    return {x, size.y * (1.0f - share)};
}

Rect UIChart::BarAt(size_t index, size_t count, float value, float axisMax, Vector2 size) {
    if (count == 0) {
        return {};
    }
    // Example: four bars across 800 get places of 200 and a width of 124, so bar 1 starts at 200 *
    // 1.5 - 62 = 238. The cap of 140 takes hold once a place is wider than about 226, which keeps
    // a lone bar from filling the plot.
    const float place = size.x / static_cast<float>(count);
    const float width = std::min(place * 0.62f, 140.0f);
    const float share = axisMax > 0 ? std::clamp(Finite(value) / axisMax, 0.0f, 1.0f) : 0.0f;
    const float height = size.y * share;
    return {place * (static_cast<float>(index) + 0.5f) - width * 0.5f, size.y - height, width, height};
}

std::string UIChart::Number(float value) {
    const double number = std::max(0.0f, Finite(value));
    // The limits lie half a rounding step below the round number: 999950 would round to 1000.0
    // thousands, so it already reads in millions. In the same way 9999.5 would round to 10000 and
    // moves on to thousands.
    if (number >= 999950.0) {
        return Misc::ToNumber(number / 1e6, 1) + " M";
    }
    if (number >= 9999.5) {
        return Misc::ToNumber(number / 1e3, 1) + " K";
    }
    // Small values keep a decimal: half a point on a scale of one is not "1".
    return Misc::ToNumber(number, number < 99.95 ? 1 : 0);
}

// The scale's texts are made during Show, so a custom format has to be set before that call to
// appear on them.
std::string UIChart::Format(float value) const {
    return format ? format(value) : Number(value);
}

void UIChart::Show(Kind kind, std::vector<std::string> labels, std::vector<Series> series, std::string axisY,
                   std::string axisX, std::string empty) {
    _kind = kind;
    _labels = std::move(labels);
    _series = std::move(series);
    for (Series& one : _series) {
        // The drawing loops and Select index the values by label, so each series gets exactly one
        // per label: missing ones become 0, extra ones are cut. This comes before AxisMax, so cut
        // values do not stretch the scale.
        one.values.resize(_labels.size(), 0.0f);
    }
    // Position i in these lists has to mean label i. Entries left from the last drawing would
    // shift the new ones.
    _hits.clear();
    _marks.clear();
    // SIZE_MAX stands for no selection; the bounds check in Select then finds no old mark to hide.
    _selected = SIZE_MAX;
    ClearChildren(plot.Get());
    SetText(textAxisY, std::move(axisY));
    SetText(textAxisX, std::move(axisX));
    SetText(textValue, "");
    const bool nothing = _labels.empty() || _series.empty();
    SetText(textEmpty, nothing ? std::move(empty) : std::string());
    if (textEmpty) {
        textEmpty->gameObject()->SetActive(nothing);
    }
    if (plot == nullptr) {
        return;
    }
    const Vector2 size = PlotSize(plot.Get());
    const float axisMax = AxisMax(_series);
    DrawScale(size, axisMax, !nothing);
    if (nothing) {
        return;
    }
    // From here on there is at least one label and one series, which the divisions by count and
    // the calls to _series.front() rely on.
    DrawLabels(size);
    if (_kind == Kind::Line) {
        DrawLines(size, axisMax);
    } else {
        DrawBars(size, axisMax);
    }
}

void UIChart::DrawScale(Vector2 size, float axisMax, bool values) {
    GameObject& area = *plot;
    // Grid lines at a half and the top of the scale, with their values on the left.
    for (float share : {0.0f, 0.5f, 1.0f}) {
        const float y = size.y * (1.0f - share);
        // The bottom line gets no grid, since the horizontal axis is drawn there.
        if (share > 0) {
            Fill(*At("Grid", area, kTopLeft, {0, y - 1}, {size.x, 2}), kGrid, 0.0f, false);
        }
        if (values) {
            // The text lies in the left margin, from -116 to -12, and starts 18 above its line so
            // that its height of 36 is centred on it.
            TextAt(area, "Scale", kTopLeft, {-kLeft + 4, y - 18}, {kLeft - 16, 36}, kLabelSize, kMuted, false,
                   HorizontalAlignment::Right)
                ->SetText(Format(axisMax * share));
        }
    }
    Fill(*At("AxisY", area, kTopLeft, {-2, 0}, {4, size.y}), kAxis, 0.0f, false);
    Fill(*At("AxisX", area, kTopLeft, {-2, size.y - 2}, {size.x + 2, 4}), kAxis, 0.0f, false);
}

void UIChart::DrawLabels(Vector2 size) {
    const size_t count = _labels.size();
    if (_kind == Kind::Bars) {
        const float place = size.x / static_cast<float>(count);
        for (size_t i = 0; i < count; ++i) {
            // Each label has the width of its bar's place and wraps there. The last 40 units of
            // the bottom margin stay free for the axis name.
            Label* label = TextAt(*plot, "Label", kTopLeft, {place * static_cast<float>(i), size.y + 6},
                                  {place, kBottom - 40}, kLabelSize, kText, false);
            label->wrap = true;
            label->SetText(_labels[i]);
        }
        return;
    }
    // At most five labels under a line, the first and the last among them.
    const size_t shown = std::min<size_t>(count, 5);
    for (size_t k = 0; k < shown; ++k) {
        // Spreads the labels evenly by whole-number division: with 12 points the indices are 0, 2,
        // 5, 8 and 11. A single label would divide by zero, hence the separate case.
        const size_t i = shown <= 1 ? 0 : k * (count - 1) / (shown - 1);
        const float x = PointAt(i, count, 0, 1, size).x;
        TextAt(*plot, "Label", kTopLeft, {x - 60, size.y + 6}, {120, 36}, kLabelSize, kText, false)
            ->SetText(_labels[i]);
    }
}

void UIChart::DrawLines(Vector2 size, float axisMax) {
    const size_t count = _labels.size();
    for (const Series& one : _series) {
        for (size_t i = 0; i + 1 < count; ++i) {
            const Vector2 from = PointAt(i, count, one.values[i], axisMax, size);
            const Vector2 to = PointAt(i + 1, count, one.values[i + 1], axisMax, size);
            // The element is the bounding box of the segment, so it cannot tell which diagonal to
            // draw; lineRising below does. With y downwards, a smaller end y means the line goes
            // up.
            GameObject* segment = At("Segment", *plot, kTopLeft, {from.x, std::min(from.y, to.y)},
                                     {to.x - from.x, std::abs(to.y - from.y)});
            Image* line = Fill(*segment, one.color, 0.0f, false);
            line->type = platform::ui::Image::Type::Line;
            line->lineWidth = 5.0f;
            line->lineRising = to.y < from.y;
        }
    }
    // A dot on each point of every series; the point's column takes the taps and the pointer.
    const float column = std::max(24.0f, size.x / static_cast<float>(std::max<size_t>(count, 1)));
    for (size_t i = 0; i < count; ++i) {
        // Only x matters here, so the value passed is 0. A column is at least 24 wide, so
        // neighbouring columns overlap when there are many points.
        const float x = PointAt(i, count, 0, axisMax, size).x;
        // Cut at the plot's edges.
        const float left = std::max(0.0f, x - column * 0.5f);
        const float right = std::min(size.x, x + column * 0.5f);
        GameObject* hit = At("Point", *plot, kTopLeft, {left, 0}, {right - left, size.y});
        Image* face = Fill(*hit, kNoHit, 0.0f, true);
        auto* button = hit->AddComponent<platform::ui::Button>();
        button->targetGraphic = face;
        button->onClick.AddListener([this, i] { Select(i); });
        _hits.emplace_back(button);
        for (const Series& one : _series) {
            const Vector2 point = PointAt(i, count, one.values[i], axisMax, size);
            // Beyond 60 points the dots are transparent and only the line shows: 61 points across
            // 856 lie about 14 apart, less than a dot's 18.
            Fill(*At("Dot", *plot, kTopLeft, {point.x - kDot * 0.5f, point.y - kDot * 0.5f}, {kDot, kDot}),
                 count > 60 ? kNoHit : one.color, kDot * 0.5f, false);
        }
        // The mark sits on the first series, even when the value line lists several.
        const Vector2 first = PointAt(i, count, _series.front().values[i], axisMax, size);
        GameObject* mark = At("Mark", *plot, kTopLeft, {first.x - 16, first.y - 16}, {32, 32});
        Fill(*mark, kAccent, 16.0f, false);
        Fill(*Stretched("Core", *mark, 8, 8, 8, 8), kDark, 8.0f, false);
        mark->SetActive(false);
        _marks.emplace_back(mark);
    }
}

// Only the first series is drawn as bars, while AxisMax and the default value line take in all of
// them.
void UIChart::DrawBars(Vector2 size, float axisMax) {
    const size_t count = _labels.size();
    const Series& bars = _series.front();
    const float place = size.x / static_cast<float>(count);
    for (size_t i = 0; i < count; ++i) {
        const Rect bar = BarAt(i, count, bars.values[i], axisMax, size);
        // The hit area fills the whole place at full height, so a bar of height 0 can still be
        // tapped.
        GameObject* hit = At("Bar", *plot, kTopLeft, {place * static_cast<float>(i), 0}, {place, size.y});
        Image* face = Fill(*hit, kNoHit, 0.0f, true);
        auto* button = hit->AddComponent<platform::ui::Button>();
        button->targetGraphic = face;
        button->onClick.AddListener([this, i] { Select(i); });
        _hits.emplace_back(button);
        // Reaches 6 units past the bar at the left, right and top, so it shows as a rim around the
        // fill, or as a low strip where the bar has no height.
        GameObject* mark =
            At("Mark", *plot, kTopLeft, {bar.x - 6, bar.y - 6}, {bar.width + 12, bar.height + 6});
        Fill(*mark, kAccent, 10.0f, false);
        mark->SetActive(false);
        _marks.emplace_back(mark);
        // A bar without height gets no fill, but its button and mark are already in the lists,
        // which keeps the indices in step.
        if (bar.height > 0) {
            const Color color = i < bars.colors.size() ? bars.colors[i] : bars.color;
            Fill(*At("Fill", *plot, kTopLeft, {bar.x, bar.y}, {bar.width, bar.height}), color, 8.0f, false);
        }
        // Over the bar, or at the top inside it when it reaches the top of the plot (over the bar
        // it would run into the chart's name).
        const bool inside = bar.y < 40 && bar.height > 40;
        TextAt(*plot, "Amount", kTopLeft, {place * static_cast<float>(i), inside ? bar.y + 4 : bar.y - 40},
               {place, 36}, kLabelSize, inside ? kDark : kText, true)
            ->SetText(Format(bars.values[i]));
    }
}

void UIChart::Select(size_t index) {
    if (index >= _labels.size()) {
        return;
    }
    // Hides the old mark first, so at most one is visible and selecting the same index again
    // leaves it on.
    if (_selected < _marks.size() && _marks[_selected]) {
        _marks[_selected]->SetActive(false);
    }
    _selected = index;
    if (index < _marks.size() && _marks[index]) {
        _marks[index]->SetActive(true);
    }
    // A custom description replaces the whole line, label included.
    if (describe) {
        SetText(textValue, describe(index));
        return;
    }
    std::string text = _labels[index] + ":";
    for (size_t s = 0; s < _series.size(); ++s) {
        text += (s == 0 ? " " : " · ") + Format(_series[s].values[index]);
    }
    SetText(textValue, text);
}

void UIChart::Update() {
    // Skipping the selected entry keeps a resting pointer from rewriting the line each frame. When
    // the pointer leaves, the last selection stays.
    for (size_t i = 0; i < _hits.size(); ++i) {
        if (_hits[i] && _hits[i]->isHovered() && i != _selected) {
            Select(i);
            return;
        }
    }
}

}  // namespace morvale
