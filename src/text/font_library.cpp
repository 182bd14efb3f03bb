/*
 * Finds the font files, opens them through SDL2_ttf and hands out fonts by face and pixel size.
 * Open has to succeed first: it records a path for each file found and settles which face serves
 * each requested one. Font then goes through that choice to a cache that owns the opened fonts
 * until the library is destroyed.
 */
#include "text/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace morvale::text {
namespace {

// One font file name and the folders to try, in order. The table below is indexed by the FontFace
// value, so its order must follow that enum.
struct FaceFile {
    const char* file;
    std::vector<const char*> folders;
};

// Where Debian and most other systems keep them (fonts-dejavu-core, fonts-wqy-microhei).
const std::array<FaceFile, 3> kFaceFiles{{
    {"DejaVuSans.ttf",
     {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"DejaVuSans-Bold.ttf",
     {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"wqy-microhei.ttc",
     {"/usr/share/fonts/truetype/wqy", "/usr/share/fonts/wenquanyi/wqy-microhei",
      "/usr/share/fonts/wqy-microhei"}},
}};

// Gives the first regular file found, or an empty string, which Open takes as missing. The
// error_code overload keeps an unreadable folder from throwing; it merely counts as no match.
std::string Find(const FaceFile& face, const std::string& directory, bool searchSystemFolders) {
    std::error_code error;
    if (!directory.empty()) {
        const auto candidate = std::filesystem::path(directory) / face.file;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    if (!searchSystemFolders) {
        return {};
    }
    for (const char* folder : face.folders) {
        const auto candidate = std::filesystem::path(folder) / face.file;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down beneath them.
    for (auto& [key, font] : _fonts) {
        TTF_CloseFont(font);
    }
    _fonts.clear();
    if (_ttfStarted) {
        TTF_Quit();
    }
}

bool FontLibrary::Open(const std::string& directory, bool quiet, bool searchSystemFolders) {
    // Once a face has been opened, later calls change nothing, whatever directory they pass. After
    // a failure the search can be tried again.
    if (_opened) {
        return true;
    }
    if (!_ttfStarted) {
        if (TTF_Init() != 0) {
            if (!quiet) {
                std::fprintf(stderr,
                             "morvale: cannot start the font renderer (%s); text is measured roughly\n",
                             TTF_GetError());
            }
            return false;
        }
        // Remembered apart from _opened, so a retry does not start SDL2_ttf twice and the
        // destructor's single TTF_Quit balances it.
        _ttfStarted = true;
    }
    std::string missing;
    std::array<bool, kFaces> found{};
    for (size_t i = 0; i < kFaces; ++i) {
        std::string path = Find(kFaceFiles[i], directory, searchSystemFolders);
        // A file that is there but cannot be read counts as missing.
        if (!path.empty()) {
            if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
                // The probe is kept as the cached 16-pixel font, so Font returns it without
                // opening the file again.
                _fonts[{static_cast<int>(i), 16}] = probe;
            } else {
                path.clear();
            }
        }
        found[i] = !path.empty();
        if (!found[i]) {
            missing += missing.empty() ? "" : ", ";
            missing += kFaceFiles[i].file;
        }
        _paths[i] = std::move(path);
    }
    // Fallbacks, in order of likeness.
    const std::array<std::array<FontFace, 3>, kFaces> kOrder{{
        {FontFace::Regular, FontFace::Bold, FontFace::Cjk},
        {FontFace::Bold, FontFace::Regular, FontFace::Cjk},
        {FontFace::Cjk, FontFace::Regular, FontFace::Bold},
    }};
    _opened = false;
    // Each row lists all three faces, so one found file is enough to serve every face. With only
    // Bold found, Regular takes its second choice and Cjk its third, both Bold.
    for (size_t i = 0; i < kFaces; ++i) {
        for (FontFace candidate : kOrder[i]) {
            if (found[static_cast<size_t>(candidate)]) {
                _resolved[i] = candidate;
                _opened = true;
                break;
            }
        }
    }
    if (!missing.empty() && !quiet) {
        // A comma in the list means at least two names were joined, hence the plural.
        std::fprintf(stderr, "morvale: font%s not found: %s; %s\n",
                     missing.find(',') != std::string::npos ? "s" : "", missing.c_str(),
                     _opened ? "another face stands in (install fonts-dejavu-core and fonts-wqy-microhei)"
                             : "text is measured roughly and not drawn");
    }
    return _opened;
}

TTF_Font* FontLibrary::Font(FontFace face, int pixelSize) {
    if (!_opened) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    const FontFace resolved = Resolve(face);
    // Keyed by the face after fallback, so faces served by the same file share one font: with Bold
    // missing, Bold and Regular at 20 pixels are a single entry.
    const std::pair<int, int> key{static_cast<int>(resolved), pixelSize};
    if (const auto found = _fonts.find(key); found != _fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(_paths[static_cast<size_t>(resolved)].c_str(), pixelSize);
    if (font != nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is cached as null too, so the same face and size are not tried again.
    _fonts[key] = font;
    return font;
}

// Built on the first call but not opened here; Font returns null until a caller has run Open.
FontLibrary& FontLibrary::Game() {
    static FontLibrary library;
    return library;
}

}  // namespace morvale::text
