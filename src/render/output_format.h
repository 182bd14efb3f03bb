#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace morvale::render {

// The pixel format of what the renderer draws into: the window's own (RGB888 where it cannot be
// asked, as for a renderer of a bare surface). A texture of this format without alpha is copied
// onto the output as a plain copy of memory by the software renderer, its fastest case.
uint32_t OutputPixelFormat(SDL_Renderer* renderer);

// The pixels the software renderer of a window draws into (the window's surface), for drawing
// into them directly between its commands (after SDL_RenderFlush); null for any other renderer,
// or while it draws into a texture.
SDL_Surface* OutputSurface(SDL_Renderer* renderer);

}  // namespace morvale::render
