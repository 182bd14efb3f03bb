#pragma once

#include <span>
#include <string_view>

namespace morvale {

// Every text key that the interface code passes to the translation lookup, in the order of the
// screens that show them. Keys that the game data itself names (upgrade titles, quest texts,
// tooltips, specialisation descriptions) are not repeated here: the data check collects those from
// the document. Every language of the game data must translate both sets.
std::span<const std::string_view> InterfaceTextKeys();

}  // namespace morvale
