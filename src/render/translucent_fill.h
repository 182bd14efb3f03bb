#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace morvale::render {

// Lays one colour at a constant opacity over a rectangle of a 32-bit surface without alpha
// (RGB888 or BGR888), straight into its pixels, with the very arithmetic of SDL's own blit of a
// flat texture with an alpha modulation (its MMX blitter for x86), four pixels at a time: the
// same pixels, several times faster. `rect` must lie within the surface. False, having done
// nothing, where SDL would take another blitter (another format or processor): draw through
// SDL then.
bool FillTranslucent(SDL_Surface* surface, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t alpha);

}  // namespace morvale::render
