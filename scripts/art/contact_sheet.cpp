// Rasterises every SVG under an art folder with SDL2_image, the same reader the game uses, and
// lays them out on one labelled contact sheet PNG, so that a person can look at all the art at
// once. Sprites that fail to load or come out fully transparent are listed on stderr and marked
// on the sheet.
//
//   contact_sheet ART_DIR OUT.png [PREFIX] [CELL] [SCALE]
//   contact_sheet --scene ART_DIR OUT.png [WIDTH]
//
// PREFIX keeps only ids that start with it; CELL is the cell size in pixels (default 170);
// SCALE is the rasterising scale (default 2: an SVG 100 wide becomes 200 pixels, about what a
// 1080-wide phone screen shows).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rasterises SVG files into SDL surfaces in memory and saves them as one PNG, in one of two modes.
// In sheet mode main gathers and sorts the files, loads each into a Sprite at a size taken from
// SvgSize, checks it with HasVisiblePixels and TouchesEdge, and then lays all of them out in
// labelled cells. In scene mode DrawScene places a fixed list of art on one frame instead. A
// Sprite holds a bare surface pointer that its copies share, so main frees each surface once,
// after the sheet is saved.
struct Sprite {
    std::string id;
    SDL_Surface* surface = nullptr;
    bool empty = true;
};

// Visible pixels on the outermost ring of the picture: the drawing runs off its canvas.
bool TouchesEdge(SDL_Surface* s) {
    // In RGBA32 the bytes lie in the order red, green, blue, alpha on any machine, so alpha is at
    // offset 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    int touching = 0;
    auto alpha = [rgba](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    for (int x = 0; x < rgba->w; ++x) {
        touching += alpha(x, 0) > 64 ? 1 : 0;
        touching += alpha(x, rgba->h - 1) > 64 ? 1 : 0;
    }
    for (int y = 0; y < rgba->h; ++y) {
        touching += alpha(0, y) > 64 ? 1 : 0;
        touching += alpha(rgba->w - 1, y) > 64 ? 1 : 0;
    }
    SDL_FreeSurface(rgba);
    // Corners are counted by both loops, so a single solid corner pixel scores 2 and still passes.
    // With the alpha limit of 64, about a quarter opaque, faint smoothing at the edge does not
    // count either.
    return touching > 2;
}

// True as soon as one pixel has an alpha above 8 of 255, so a nearly invisible haze still counts
// as empty. A failed conversion also returns false, and main then lists the sprite as a failure.
bool HasVisiblePixels(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    bool visible = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && !visible; ++y) {
        // Rows are found through pitch, since a surface may pad them beyond w * 4 bytes.
        auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] > 8) {
                visible = true;
                // Leaves the inner loop; the !visible test in the outer loop then ends the search.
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
        // The leading space keeps stroke-width=" from matching width. The first match in the whole
        // text wins, so the root element's attributes have to come before any others of the same
        // name.
        std::string key = std::string(" ") + name + "=\"";
        auto at = text.find(key);
        if (at == std::string::npos) {
            return false;
        }
        // stof stops at the first character that is not part of the number, so 100px reads as 100.
        out = std::stof(text.substr(at + key.size()));
        return out > 0;
    };
    // When the width is missing the height is not looked up, so callers may use w and h only after
    // a true result.
    return attr("width", w) && attr("height", h);
}

// A chequered ground that shows where a sprite is transparent. Tiles are counted from the corner
// of r, so every cell gets the same pattern, and the last ones are cut to stay inside: a box 166
// wide ends in a strip of 6.
void FillChecker(SDL_Surface* sheet, const SDL_Rect& r) {
    const int tile = 10;
    for (int y = r.y; y < r.y + r.h; y += tile) {
        for (int x = r.x; x < r.x + r.w; x += tile) {
            bool odd = ((x - r.x) / tile + (y - r.y) / tile) % 2 == 1;
            SDL_Rect t{x, y, std::min(tile, r.x + r.w - x), std::min(tile, r.y + r.h - y)};
            SDL_FillRect(sheet, &t,
                         odd ? SDL_MapRGB(sheet->format, 0xD9, 0xC3, 0x98)
                             : SDL_MapRGB(sheet->format, 0xE6, 0xD3, 0xAC));
        }
    }
}

// A file that cannot be opened gives an empty string, which SvgSize then turns down.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A made-up stretch of the battlefield, drawn the way the game places sprites: centred on
// their world position, 100 SVG units to the world unit, 5.6 world units across the screen.
int DrawScene(const fs::path& root, const std::string& out, int width) {
    // An upright 9:16 screen: a width of 540 gives a height of 960.
    const int height = width * 16 / 9;
    const float scale = static_cast<float>(width) / 560.0f;  // screen pixels per SVG unit
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0x6B, 0x56, 0x46));
    // Draws one sprite over whatever is already there, so the order of the calls is the depth
    // order. Missing art is reported and skipped, and the scene is still saved.
    auto draw = [&](const std::string& id, float wx, float wy, bool flip = false) {
        std::string text = ReadText(root / (id + ".svg"));
        float w = 0, h = 0;
        if (!SvgSize(text, w, h)) {
            std::fprintf(stderr, "scene: no art for %s\n", id.c_str());
            return;
        }
        // The stream reads straight from text, which must outlive it. The SVG loader leaves the
        // stream open, hence the separate close.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // Ground tiles get a pixel of bleed so that rounding leaves no seams between them.
        int bleed = id.rfind("ground/", 0) == 0 ? 1 : 0;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::ceil(w * scale)) + bleed,
                                             static_cast<int>(std::ceil(h * scale)) + bleed);
        SDL_RWclose(rw);
        if (!s) {
            return;
        }
        if (flip) {
            // Mirroring swaps whole 32-bit values, so the surface must first be in a format of
            // four bytes per pixel.
            SDL_Surface* m = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_LockSurface(m);
            for (int y = 0; y < m->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m->pixels) + y * m->pitch);
                std::reverse(row, row + m->w);
            }
            SDL_UnlockSurface(m);
            SDL_FreeSurface(s);
            s = m;
        }
        // World x = 0 is the middle of the screen and y = 0 lies 62% of the way down, with y
        // growing upwards. At width 540, x = -1.4 moves the centre 135 pixels left of 270; half
        // the sprite's size then turns the centre into a top left corner.
        int sx = static_cast<int>(width / 2.0f + wx * 100.0f * scale - s->w / 2.0f);
        int sy = static_cast<int>(height * 0.62f - wy * 100.0f * scale - s->h / 2.0f);
        SDL_Rect at{sx, sy, s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // The blit clips to the frame, so art that reaches over the border needs no care here.
        SDL_BlitSurface(s, nullptr, frame, &at);
        SDL_FreeSurface(s);
    };
    // Seven columns 0.7 apart, each paired with every row below, so the ground is laid down before
    // anything that stands on it.
    const float tileX[7] = {-2.1f, -1.4f, -0.7f, 0.0f, 0.7f, 1.4f, 2.1f};
    const char* grounds[3] = {"ground/meadow", "ground/rocks", "ground/ruins"};
    for (int row = -6; row <= 4; ++row) {
        // The remainder of a negative number is negative in C++: row -5 gives -2, which would
        // index before the array. Adding 3 and taking the remainder again gives 1.
        int t = ((row % 3) + 3) % 3;
        for (float x : tileX) {
            draw(grounds[t], x, static_cast<float>(row));
        }
        draw("ground/edge_left", -2.75f, static_cast<float>(row));
        draw("ground/edge_right", 2.75f, static_cast<float>(row));
    }
    draw("ground/base_line", 0.0f, -4.6f);
    // The locked tiles go over the ground of the top three rows, so this loop has to come after
    // the one above.
    for (int row = 2; row <= 4; ++row) {
        for (float x : tileX) {
            draw("ground/locked", x, static_cast<float>(row));
        }
    }
    // Row by row, top first so that lower things cover higher ones.
    draw("obstacle/rocks_0", -2.1f, 1.0f);
    draw("decoration/rocks_2", 0.7f, 1.0f);
    draw("spot/free", -0.7f, 1.0f);
    draw("spot/destroyed", 1.4f, 1.0f);
    draw("enemy/boss_bomber/move_0", 0.6f, 1.6f);
    draw("enemy/jetman/move_0", -1.3f, 1.1f);
    draw("enemy/truck/attack_0", 2.0f, 0.8f);
    draw("obstacle/meadow_1", 2.1f, 0.0f);
    // The spot comes first and the building second at the same position, so the building stands on
    // it. The same pairing repeats below for the other towers and huts.
    draw("spot/occupied", -1.4f, 0.0f);
    draw("tower/sniper/active", -1.4f, 0.0f);
    draw("spot/occupied", 0.0f, 0.0f);
    draw("tower/gunner/damaged", 0.0f, 0.0f);
    draw("enemy/pyroman/attack_0", 0.75f, 0.15f, true);
    draw("enemy/punk/move_0", -0.7f, 0.3f);
    draw("enemy/meatball/move_1", 1.4f, 0.2f);
    draw("projectile/bullet_sniper", -1.2f, 0.55f);
    draw("indicator/critical", -0.9f, 0.7f);
    draw("decoration/meadow_0", -2.1f, -1.0f);
    draw("spot/occupied", -1.4f, -1.0f);
    draw("tower/normal/building", -1.4f, -1.0f);
    draw("wall/join_2", 0.0f, -1.0f);
    draw("wall/join_1", 0.7f, -1.0f);
    draw("spot/occupied", 1.4f, -1.0f);
    draw("tower/bomber/active", 1.4f, -1.0f);
    draw("fx/explosion_1", 1.2f, -0.4f);
    draw("obstacle/ruins_0", 2.1f, -1.0f);
    draw("spot/occupied", -1.4f, -2.0f);
    draw("hut/open", -1.4f, -2.0f);
    draw("spot/occupied", 0.0f, -2.0f);
    draw("tower/normal/deserted", 0.0f, -2.0f);
    draw("spot/free", 0.7f, -2.0f);
    draw("spot/occupied", 1.4f, -2.0f);
    draw("hut/damaged", 1.4f, -2.0f);
    draw("loot/bag_bolts", -0.35f, -2.3f);
    draw("loot/bag_drops", 2.0f, -2.4f);
    draw("worker/walk_0", -0.7f, -2.5f);
    draw("worker/carry_0", 0.6f, -2.45f, true);
    draw("worker/build_0", -1.75f, -1.2f);
    draw("worker/panic_0", 1.0f, -2.55f);
    draw("indicator/coin", 0.9f, -2.0f);
    draw("obstacle/rocks_1", -2.1f, -3.0f);
    draw("spot/occupied", -0.7f, -3.0f);
    draw("hut/closed", -0.7f, -3.0f);
    draw("wall/join_8", 0.7f, -3.0f);
    draw("wall/join_6", 0.7f, -4.0f);
    draw("wall/join_1", 1.4f, -4.0f);
    draw("decoration/ruins_0", 2.1f, -3.0f);
    // Drawn last so that the storm lies over everything else in the scene.
    draw("storm/sand_storm_0", 0.0f, 2.9f);
    draw("storm/sand_storm_0", -6.0f, 2.9f);
    int saved = IMG_SavePNG(frame, out.c_str());
    SDL_FreeSurface(frame);
    return saved == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--scene") {
        // No subsystem is started: the scene is drawn on surfaces in memory and needs no window.
        SDL_Init(0);
        int status = DrawScene(argv[2], argv[3], argc > 4 ? std::max(270, std::atoi(argv[4])) : 540);
        SDL_Quit();
        return status;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ART_DIR OUT.png [PREFIX] [CELL] [SCALE]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const std::string out = argv[2];
    const std::string prefix = argc > 3 ? argv[3] : "";
    // The lower limits also catch text that is not a number, which atoi and atof read as 0. They
    // keep cell - 8 positive and scale above zero for the fit computed below.
    const int cell = argc > 4 ? std::max(60, std::atoi(argv[4])) : 170;
    const float scale = argc > 5 ? std::max(0.25f, static_cast<float>(std::atof(argv[5]))) : 2.0f;
    const int label = 16;

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The font is optional: if it cannot be opened, the sheet is made without labels.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10);

    std::vector<Sprite> sprites;
    int failures = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // The directory walk promises no order; sorting keeps the sheet's layout the same from run to
    // run and puts the art of one folder together.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // The path below the art folder without its ending, with forward slashes, such as
        // tower/sniper/active: the form the prefix and the exceptions below are compared with.
        std::string id = fs::relative(path, root).replace_extension("").generic_string();
        // A match at position 0 means the id starts with the prefix; an empty prefix lets
        // everything through.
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
            // Shrinks art that is too big for its cell but does not enlarge small art. With a cell
            // of 170 and scale 2, an SVG 100 wide would be 200 pixels, so fit is 0.81 and it comes
            // out at about 162; one 30 wide stays at 60.
            float fit = std::min(1.0f, static_cast<float>(cell - 8) / (std::max(w, h) * scale));
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            sprite.surface =
                IMG_LoadSizedSVG_RW(rw, static_cast<int>(w * scale * fit), static_cast<int>(h * scale * fit));
            SDL_RWclose(rw);
        }
        // Covers art without a readable size, art the loader refused and art with nothing to see.
        // The null test comes first because HasVisiblePixels needs a surface.
        sprite.empty = !sprite.surface || !HasVisiblePixels(sprite.surface);
        // Tiles, veils, bands and the range circle fill their canvas on purpose.
        bool fills = id.rfind("ground/", 0) == 0 || id.rfind("storm/", 0) == 0 || id == "tower/range" ||
                     id == "missing" || id.rfind("marker/bar_", 0) == 0 ||
                     id.rfind("Icons/Upgrades/", 0) == 0 || id.rfind("wall/join_", 0) == 0;
        // Only a warning: it does not raise failures, so it leaves the exit status alone.
        if (sprite.surface && !fills && TouchesEdge(sprite.surface)) {
            std::fprintf(stderr, "%s: runs off its canvas\n", id.c_str());
        }
        if (sprite.empty) {
            std::fprintf(stderr, "%s: %s\n", id.c_str(), sprite.surface ? "nothing visible" : IMG_GetError());
            ++failures;
        }
        // The copy in the vector takes over the surface pointer; the local sprite has no
        // destructor that would free it.
        sprites.push_back(sprite);
    }

    const int columns = std::max(1, std::min(12, static_cast<int>(sprites.size())));
    // Rounds up, so a last row that is partly filled still gets its place: 30 sprites in 12
    // columns need 3 rows.
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    // With no sprites at all the sheet is still one cell large, so there is a valid picture to
    // save.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, std::max(1, rows) * (cell + label),
                                                        32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x1F, 0x27, 0x33));
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Remainder first, then the multiplication: sprite 14 in 12 columns of 170 sits at column
        // 2, x = 340, and row 1, y = 186 with the label strip counted in.
        int cx = static_cast<int>(i) % columns * cell;
        int cy = static_cast<int>(i) / columns * (cell + label);
        SDL_Rect box{cx + 2, cy + 2, cell - 4, cell - 4};
        FillChecker(sheet, box);
        if (sprites[i].surface) {
            SDL_Surface* s = sprites[i].surface;
            // Centred in the cell. Loaded art is at most cell - 8 on its longer side, which leaves
            // at least 2 pixels of the chequered box visible around it.
            SDL_Rect at{cx + (cell - s->w) / 2, cy + (cell - s->h) / 2, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s, nullptr, sheet, &at);
        }
        if (sprites[i].empty) {
            // A magenta bar along the top of the cell marks a sprite that failed or came out
            // empty.
            SDL_Rect bar{cx + 2, cy + 2, cell - 4, 6};
            SDL_FillRect(sheet, &bar, SDL_MapRGB(sheet->format, 0xFF, 0x00, 0xFF));
        }
        if (font) {
            SDL_Color ink{0xEA, 0xF2, 0xF5, 0xFF};
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, sprites[i].id.c_str(), ink);
            if (text) {
                // Cuts a long id at the cell's width so that it does not run into the next label.
                SDL_Rect src{0, 0, std::min(text->w, cell - 4), text->h};
                SDL_Rect at{cx + 2, cy + cell + 1, src.w, src.h};
                SDL_BlitSurface(text, &src, sheet, &at);
                SDL_FreeSurface(text);
            }
        }
    }
    int saved = IMG_SavePNG(sheet, out.c_str());
    std::printf("%zu sprites, %d unreadable or empty -> %s\n", sprites.size(), failures, out.c_str());
    // Sprites that failed to load hold a null pointer, which SDL_FreeSurface accepts, so they need
    // no test.
    for (auto& s : sprites) {
        SDL_FreeSurface(s.surface);
    }
    SDL_FreeSurface(sheet);
    // The font has to be closed while SDL_ttf is still running, and SDL_ttf is shut down before
    // SDL itself.
    if (font) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
    SDL_Quit();
    // Success needs both a saved sheet and no failed sprite, so a script can use the exit status
    // as a check of the art. The sheet is written in either case.
    return saved == 0 && failures == 0 ? 0 : 1;
}
