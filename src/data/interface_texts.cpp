#include "data/interface_texts.h"

#include <array>

namespace morvale {

namespace {

// A first few keys; the full list of every screen's texts replaces this one.
constexpr std::array<std::string_view, 3> kInterfaceTextKeys = {
    "Get +{0}",
    "Complete WAVE {0}",
    "Lvl {0}",
};

}  // namespace

std::span<const std::string_view> InterfaceTextKeys() {
    return kInterfaceTextKeys;
}

}  // namespace morvale
