#pragma once

#include <SDL.h>

namespace morvale::render {

class SpritePicture;

// Lays `picture` (a sprite's own pixels with their alpha, see SpritePicture) with its top-left
// corner at `at` onto `target`, a 32-bit surface laid out as RGB888 (the window's), only inside
// `clip`, with the arithmetic of SDL's own blended blit of the art's ABGR8888 pixels onto it:
// clear pixels are not touched, opaque ones copied, the rest blended four at a time. Returns
// false, having drawn nothing, when the target is not of that format.
bool BlendPicture(const SpritePicture& picture, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip);

}  // namespace morvale::render
