// Rasterises an SVG at a square size into a PNG, with the reader the game draws its art with:
// the icon's PNG sizes for the desktop's icon theme.
//   morvale_svg_to_png IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: morvale_svg_to_png IN.svg SIZE OUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in != nullptr && size > 0 ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in != nullptr) {
        SDL_RWclose(in);
    }
    if (picture == nullptr || IMG_SavePNG(picture, argv[3]) != 0) {
        std::fprintf(stderr, "morvale_svg_to_png: %s: %s\n", argv[1], SDL_GetError());
        SDL_FreeSurface(picture);
        return 1;
    }
    SDL_FreeSurface(picture);
    return 0;
}
