#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>

#include "platform/ui/text_measurer.h"

typedef struct _TTF_Font TTF_Font;

namespace morvale::text {

// The game's three faces, opened at the pixel sizes asked for and kept open. A face whose file
// is missing is served by another one (bold by regular, Chinese by regular, regular by bold or
// Chinese); a library without any face is not usable.
class FontLibrary {
  public:
    using FontFace = platform::ui::FontFace;

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the font files (in `directory` first when one is given, then, unless told not to,
    // the system's font folders) and starts SDL2_ttf. Reports faces it cannot find in one line on
    // stderr, unless `quiet`. False when no face could be opened.
    bool Open(const std::string& directory = {}, bool quiet = false, bool searchSystemFolders = true);
    bool usable() const { return _opened; }

    // The face actually used for a face (after fallback).
    FontFace Resolve(FontFace face) const { return _resolved[static_cast<size_t>(face)]; }
    const std::string& path(FontFace face) const { return _paths[static_cast<size_t>(Resolve(face))]; }
    // The font of a face at a pixel size (1 to 512); null when the library is not usable.
    TTF_Font* Font(FontFace face, int pixelSize);

    // The fonts the game uses, opened on first use; never null, but maybe not usable.
    static FontLibrary& Game();

  private:
    static constexpr size_t kFaces = 3;
    std::array<std::string, kFaces> _paths;
    std::array<FontFace, kFaces> _resolved{FontFace::Regular, FontFace::Bold, FontFace::Cjk};
    std::map<std::pair<int, int>, TTF_Font*> _fonts;
    bool _opened = false;
    bool _ttfStarted = false;
};

}  // namespace morvale::text
