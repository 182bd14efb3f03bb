// Rasterises every SVG under an art folder with SDL2_image, the same reader the game uses, and
// lays them out on one labelled contact sheet PNG, so that a person can look at all the art at
// once. Sprites that fail to load or come out fully transparent are listed on stderr and marked
// on the sheet.
//
//   contact_sheet ART_DIR OUT.png [PREFIX] [CELL] [SCALE]
//
// PREFIX keeps only ids that start with it; CELL is the cell size in pixels (default 170);
// SCALE is the rasterising scale (default 2: an SVG 100 wide becomes 200 pixels, about what a
// 1080-wide phone screen shows).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sprite {
    std::string id;
    SDL_Surface* surface = nullptr;
    bool empty = true;
};

bool HasVisiblePixels(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    bool visible = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && !visible; ++y) {
        auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] > 8) {
                visible = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return visible;
}

// The width and height attributes of the root element, for the rasterising size.
bool SvgSize(const std::string& text, float& w, float& h) {
    auto attr = [&text](const char* name, float& out) {
        std::string key = std::string(" ") + name + "=\"";
        auto at = text.find(key);
        if (at == std::string::npos) {
            return false;
        }
        out = std::stof(text.substr(at + key.size()));
        return out > 0;
    };
    return attr("width", w) && attr("height", h);
}

void FillChecker(SDL_Surface* sheet, const SDL_Rect& r) {
    const int tile = 10;
    for (int y = r.y; y < r.y + r.h; y += tile) {
        for (int x = r.x; x < r.x + r.w; x += tile) {
            bool odd = ((x - r.x) / tile + (y - r.y) / tile) % 2 == 1;
            SDL_Rect t{x, y, std::min(tile, r.x + r.w - x), std::min(tile, r.y + r.h - y)};
            SDL_FillRect(sheet, &t, odd ? SDL_MapRGB(sheet->format, 0xD9, 0xC3, 0x98)
                                        : SDL_MapRGB(sheet->format, 0xE6, 0xD3, 0xAC));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ART_DIR OUT.png [PREFIX] [CELL] [SCALE]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const std::string out = argv[2];
    const std::string prefix = argc > 3 ? argv[3] : "";
    const int cell = argc > 4 ? std::max(60, std::atoi(argv[4])) : 170;
    const float scale = argc > 5 ? std::max(0.25f, static_cast<float>(std::atof(argv[5]))) : 2.0f;
    const int label = 16;

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10);

    std::vector<Sprite> sprites;
    int failures = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string id = fs::relative(path, root).replace_extension("").generic_string();
        if (id.rfind(prefix, 0) != 0) {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        float w = 0, h = 0;
        Sprite sprite{id};
        if (SvgSize(text, w, h)) {
            float fit = std::min(1.0f, static_cast<float>(cell - 8) / (std::max(w, h) * scale));
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            sprite.surface = IMG_LoadSizedSVG_RW(rw, static_cast<int>(w * scale * fit),
                                                 static_cast<int>(h * scale * fit));
            SDL_RWclose(rw);
        }
        sprite.empty = !sprite.surface || !HasVisiblePixels(sprite.surface);
        if (sprite.empty) {
            std::fprintf(stderr, "%s: %s\n", id.c_str(),
                         sprite.surface ? "nothing visible" : IMG_GetError());
            ++failures;
        }
        sprites.push_back(sprite);
    }

    const int columns = std::max(1, std::min(12, static_cast<int>(sprites.size())));
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, std::max(1, rows) *
                                                        (cell + label), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x1F, 0x27, 0x33));
    for (size_t i = 0; i < sprites.size(); ++i) {
        int cx = static_cast<int>(i) % columns * cell;
        int cy = static_cast<int>(i) / columns * (cell + label);
        SDL_Rect box{cx + 2, cy + 2, cell - 4, cell - 4};
        FillChecker(sheet, box);
        if (sprites[i].surface) {
            SDL_Surface* s = sprites[i].surface;
            SDL_Rect at{cx + (cell - s->w) / 2, cy + (cell - s->h) / 2, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s, nullptr, sheet, &at);
        }
        if (sprites[i].empty) {
            SDL_Rect bar{cx + 2, cy + 2, cell - 4, 6};
            SDL_FillRect(sheet, &bar, SDL_MapRGB(sheet->format, 0xFF, 0x00, 0xFF));
        }
        if (font) {
            SDL_Color ink{0xEA, 0xF2, 0xF5, 0xFF};
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, sprites[i].id.c_str(), ink);
            if (text) {
                SDL_Rect src{0, 0, std::min(text->w, cell - 4), text->h};
                SDL_Rect at{cx + 2, cy + cell + 1, src.w, src.h};
                SDL_BlitSurface(text, &src, sheet, &at);
                SDL_FreeSurface(text);
            }
        }
    }
    int saved = IMG_SavePNG(sheet, out.c_str());
    std::printf("%zu sprites, %d unreadable or empty -> %s\n", sprites.size(), failures,
                out.c_str());
    for (auto& s : sprites) {
        SDL_FreeSurface(s.surface);
    }
    SDL_FreeSurface(sheet);
    if (font) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    SDL_Quit();
    return saved == 0 && failures == 0 ? 0 : 1;
}
