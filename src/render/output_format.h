#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace morvale::render {

// The pixel format of what the renderer draws into: the window's own (RGB888 where it cannot be
// asked, as for a renderer of a bare surface). A texture of this format without alpha is copied
// onto the output as a plain copy of memory by the software renderer, its fastest case.
uint32_t OutputPixelFormat(SDL_Renderer* renderer);

}  // namespace morvale::render
