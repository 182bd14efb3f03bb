#pragma once

#include <cstdint>

#include "platform/vector.h"

namespace morvale::platform::ui {

// Canvas units: reference pixels of the 1080 x 1920 canvas, origin at the top-left corner,
// y growing downwards like screen points.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

// 8-bit RGBA.
struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    friend bool operator==(const Color& a, const Color& b) = default;
    // Component-wise product, as a tint applies to a colour.
    Color operator*(const Color& other) const {
        return {static_cast<uint8_t>(r * other.r / 255), static_cast<uint8_t>(g * other.g / 255),
                static_cast<uint8_t>(b * other.b / 255), static_cast<uint8_t>(a * other.a / 255)};
    }
    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

}  // namespace morvale::platform::ui
