#pragma once

#include <span>
#include <string_view>

namespace morvale::render {

// One SVG of assets/art, built into the program so that it runs from any folder.
struct EmbeddedArt {
    // The file's path under assets/art without ".svg": "tower/normal/active".
    std::string_view id;
    std::string_view svg;
};

// Every SVG of assets/art, sorted by id.
std::span<const EmbeddedArt> EmbeddedArtFiles();

}  // namespace morvale::render
