#pragma once

#include <SDL.h>

namespace morvale::render {

// Lays an opaque colour over a rectangle of a 32-bit surface straight into its pixels, as the
// software renderer's fill of `rect` without blending lays it: the rectangle cut to whole
// pixels toward zero (at least one pixel wide and high), only inside `clip`, the colour in the
// surface's format. False, having done nothing, for a surface of another pixel size.
bool FillOpaque(SDL_Surface* surface, const SDL_FRect& rect, SDL_Color colour, const SDL_Rect& clip);

}  // namespace morvale::render
