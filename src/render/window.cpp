#include "render/window.h"

#include <SDL.h>

namespace morvale::render {
namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

}  // namespace

Window::~Window() {
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        SDL_Quit();
    }
}

bool Window::Open(const std::string& title, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, kWidth / 3, kHeight / 3);
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_renderer == nullptr) {
        // No GPU (a remote or headless display): the software renderer always works.
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

Window::Events Window::PumpEvents() {
    Events events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        events.quit = true;
                        break;
                    // Minimised or hidden pauses; the focus going elsewhere does not.
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _pause.On(platform::WindowPause::Event::Minimised);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        _pause.On(platform::WindowPause::Event::Restored);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        _pause.On(platform::WindowPause::Event::Hidden);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        _pause.On(platform::WindowPause::Event::Shown);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    if (_pause.paused() != _pausedReported) {
        _pausedReported = _pause.paused();
        events.pause = _pausedReported;
    }
    return events;
}

void Window::Render() {
    SDL_SetRenderDrawColor(_renderer, 24, 28, 36, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderPresent(_renderer);
}

void Window::SetScreenSaverAllowed(bool allowed) {
    if (_screenSaverAllowed == allowed) {
        return;
    }
    _screenSaverAllowed = allowed;
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace morvale::render
