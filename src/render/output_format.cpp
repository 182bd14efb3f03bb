/*
 * Tells callers which pixel format suits the renderer's output and, for a software renderer
 * drawing to its window, hands out the surface behind it.
 */
#include "render/output_format.h"

#include <SDL.h>

namespace morvale::render {

uint32_t OutputPixelFormat(SDL_Renderer* renderer) {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
        // Both have red in the lowest byte; the answer is the one without alpha.
        if (windowFormat == SDL_PIXELFORMAT_BGR888 || windowFormat == SDL_PIXELFORMAT_ABGR8888) {
            return SDL_PIXELFORMAT_BGR888;
        }
    }
    return SDL_PIXELFORMAT_RGB888;
}

SDL_Surface* OutputSurface(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (window == nullptr || SDL_GetRenderTarget(renderer) != nullptr ||
        SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // A surface whose size differs from the renderer's output is refused, since positions in the
    // two would not match.
    return surface != nullptr && surface->w == width && surface->h == height ? surface : nullptr;
}

}  // namespace morvale::render
