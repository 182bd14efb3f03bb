#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

// A small chart in the interface's style: a line chart (one or more series over the same points)
// or a bar chart, with its axes, the value scale on the left, labels under the points and the
// axes' names. Each point or bar answers a tap, and the pointer resting on it, by showing its
// value in the chart's value line. Built of the toolkit's images and labels.
class UIChart : public platform::Component {
  public:
    enum class Kind { Line, Bars };
    struct Series {
        std::vector<float> values;
        platform::ui::Color color;
        // Bars of their own colours, one per bar (the series' colour where none is given).
        std::vector<platform::ui::Color> colors = {};
    };

    // The plot's margins inside the chart: the value scale on the left, the labels below, the
    // value line above.
    static constexpr float kLeft = 120.0f;
    static constexpr float kRight = 24.0f;
    static constexpr float kTop = 64.0f;
    static constexpr float kBottom = 84.0f;

    platform::Ref<platform::GameObject> plot;
    platform::Ref<platform::ui::Label> textValue;
    platform::Ref<platform::ui::Label> textAxisY;
    platform::Ref<platform::ui::Label> textAxisX;
    platform::Ref<platform::ui::Label> textEmpty;
    // How a value reads on the scale and in the value line ("1.2K", "1:05").
    std::function<std::string(float)> format;
    // The value line of a point: its label and the value of each series.
    std::function<std::string(size_t index)> describe;

    // The chart in a new element of `parent`.
    static UIChart* Create(platform::GameObject& parent, std::string_view name, platform::Vector2 anchor,
                           platform::Vector2 position, platform::Vector2 size);

    // Draws the chart anew. `labels` name the points (one per value); every series has as many
    // values. `axisY` and `axisX` name the axes; `empty` is shown when there is nothing to draw.
    void Show(Kind kind, std::vector<std::string> labels, std::vector<Series> series, std::string axisY,
              std::string axisX, std::string empty);
    // Shows the value of a point or bar in the value line and marks it.
    void Select(size_t index);
    size_t Selected() const { return _selected; }
    size_t Points() const { return _labels.size(); }
    Kind kind() const { return _kind; }

    void Update() override;

    // The top of the value scale: a round number (1, 2, 2.5 or 5 times a power of ten) at or
    // above the largest value; 1 when there is no value above 0.
    static float AxisMax(const std::vector<Series>& series);
    // A value as a chart reads it (never below 0): with a decimal below 100 ("2.5"), whole up to 9999, then
    // thousands and millions with a decimal ("12.5 K").
    static std::string Number(float value);
    // Where a line chart's point lies in a plot of `size` (top-left origin, y downwards): spread
    // from the left edge to the right one, a single point in the middle; 0 on the bottom edge and
    // `axisMax` on the top one, values beyond the scale kept on it.
    static platform::Vector2 PointAt(size_t index, size_t count, float value, float axisMax,
                                     platform::Vector2 size);
    // The rectangle of a bar: `count` equal places across the plot, the bar in the middle of its
    // place, standing on the bottom edge.
    static platform::ui::Rect BarAt(size_t index, size_t count, float value, float axisMax,
                                    platform::Vector2 size);

  private:
    // The axes and grid, with the scale's values unless the chart is empty.
    void DrawScale(platform::Vector2 size, float axisMax, bool values);
    void DrawLabels(platform::Vector2 size);
    void DrawLines(platform::Vector2 size, float axisMax);
    void DrawBars(platform::Vector2 size, float axisMax);
    std::string Format(float value) const;

    Kind _kind = Kind::Line;
    std::vector<std::string> _labels;
    std::vector<Series> _series;
    std::vector<platform::Ref<platform::ui::Button>> _hits;
    std::vector<platform::Ref<platform::GameObject>> _marks;
    size_t _selected = SIZE_MAX;
};

}  // namespace morvale
