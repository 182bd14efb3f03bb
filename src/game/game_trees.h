#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace morvale {

namespace platform {
class TaskRegistry;
class TreeLibrary;
struct TreeLayout;
}  // namespace platform

// Every task the game's trees use, by name: the engine's own, the workers' and the enemies'.
const platform::TaskRegistry& GameTaskRegistry();
// The layouts of assets/trees/, read and checked once. Throws platform::TreeLayoutError (its
// message names the file and the node) when one is broken.
const platform::TreeLibrary& GameTrees();
// The layout of that name; nullptr for an unknown one.
std::shared_ptr<const platform::TreeLayout> GameTree(std::string_view name);
// What is wrong with the built-in layouts, one line per broken file; empty when all are fine.
std::string CheckGameTrees();

}  // namespace morvale
