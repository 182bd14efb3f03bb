#include "render/output_format.h"

#include <SDL.h>

namespace morvale::render {

uint32_t OutputPixelFormat(SDL_Renderer* renderer) {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
        if (windowFormat == SDL_PIXELFORMAT_BGR888 || windowFormat == SDL_PIXELFORMAT_ABGR8888) {
            return SDL_PIXELFORMAT_BGR888;
        }
    }
    return SDL_PIXELFORMAT_RGB888;
}

}  // namespace morvale::render
