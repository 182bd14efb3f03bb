#pragma once

#include <SDL.h>

namespace morvale::render {

// Lays `picture` (ABGR8888, the sprite store's textures, with their own alpha per pixel) with its
// top-left corner at `at` onto `target`, a 32-bit surface laid out as RGB888 (the window's), only
// inside `clip`, with the arithmetic of SDL's own blended blit between these formats, four pixels
// at a time. Returns false, having drawn nothing, when the formats are not these.
bool BlendPicture(const SDL_Surface* picture, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip);

}  // namespace morvale::render
