#pragma once

#include <vector>

#include "platform/behaviour_tree/tree_layout.h"

namespace morvale {

// Every layout of assets/trees/, built into the program (the build embeds each *.json file of
// that folder and links them into the game library), in file-name order.
std::vector<platform::LayoutFile> BuiltInTreeLayouts();

}  // namespace morvale
