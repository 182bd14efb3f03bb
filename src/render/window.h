#pragma once

#include <optional>
#include <string>

#include "platform/window_pause.h"

struct SDL_Window;
struct SDL_Renderer;

namespace morvale::render {

// The game's window: portrait 9:16, resizable, with a renderer. Drawing the scene comes on top
// of Render(); for now it clears the window.
class Window {
  public:
    struct Events {
        bool quit = false;
        // Set when the application went to the background (true) or came back (false).
        std::optional<bool> pause;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const std::string& title, std::string& error);
    Events PumpEvents();
    void Render();
    void SetScreenSaverAllowed(bool allowed);

  private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _sdlStarted = false;
    platform::WindowPause _pause;
    bool _pausedReported = false;
    std::optional<bool> _screenSaverAllowed;
};

}  // namespace morvale::render
