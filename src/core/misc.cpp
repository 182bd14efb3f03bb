/*
 * Turns amounts, measured values and seconds into short display texts, and picks points around a
 * centre. The rounded texts go through one shared helper before fmt sees them, so ties follow that
 * helper and not fmt's own rounding.
 */
#include "core/misc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "platform/random.h"

namespace morvale {
namespace {

// A whole number of the value with no sign on zero ("0", never "-0").
double WholeAwayFromZero(double value) {
    // std::round keeps the sign, so -0.3 becomes -0.0; adding positive zero turns that into plain
    // 0.
    return std::round(value) + 0.0;
}

}  // namespace

std::string Misc::ToMoney(double amount, bool startK) {
    double scaled = amount;
    const char* suffix = "";
    if (amount >= 1e15) {
        scaled = amount / 1e15;
        suffix = "T";
    } else if (amount >= 1e12) {
        scaled = amount / 1e12;
        suffix = "G";
    } else if (amount >= 1e9) {
        scaled = amount / 1e6;
        suffix = "M";
    } else if (amount >= 1e6) {
        scaled = startK ? amount / 1e6 : amount / 1e3;
        suffix = startK ? "M" : "K";
    } else if (amount >= 1e3 && startK) {
        scaled = amount / 1e3;
        suffix = "K";
    }
    // 2,600,000 gives 2600 and "2600 K", or with startK 2.6, rounded to "3 M".
    return fmt::format("{:.0f} {}", WholeAwayFromZero(scaled), suffix);
}

std::string Misc::ToNumber(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "0";
    }
    decimals = std::clamp(decimals, 0, 6);
    const double scale = std::pow(10.0, decimals);
    const double rounded = WholeAwayFromZero(value * scale) / scale + 0.0;
    std::string text = fmt::format("{:.{}f}", rounded, decimals);
    // Zeros are stripped only behind a point; otherwise "100" with no decimals would shrink to
    // "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

std::string Misc::ToTime(double timeInSeconds, bool onlyminutes) {
    if (onlyminutes) {
        const double minutes = std::floor(timeInSeconds / 60.0);
        return fmt::format("{:.0f}", minutes > 0.0 ? minutes : 0.0);
    }
    // Rounded to whole seconds before splitting, so that 59.6 s reads 1:00 and a countdown never
    // shows a minute with 60 seconds in it.
    double total = WholeAwayFromZero(timeInSeconds);
    // The negated test also catches NaN, which a plain total <= 0.0 would let through.
    if (!(total > 0.0)) {
        total = 0.0;
    }
    const double minutes = std::floor(total / 60.0);
    return fmt::format("{:.0f}:{:02.0f}", minutes, total - minutes * 60.0);
}

platform::Vector3 Misc::RandomizePosition(platform::Vector3 center, float min, float max) {
    // The angle is drawn before the distance; swapping the two draws would change the positions a
    // given seed produces.
    const float angle = platform::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = platform::Random::Range(min, max);
    return {center.x + distance * std::sin(angle), center.y + distance * std::cos(angle), center.z};
}

}  // namespace morvale
