#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/window_pause.h"
#include "render/window_placement.h"

namespace morvale::platform {
class Engine;
class Input;
}  // namespace morvale::platform

namespace morvale::render {

class SceneRenderer;
class SpriteStore;

// The game's window: portrait, resizable, with the 9:16 play area letterboxed in it, an
// accelerated renderer with vsync where there is one and the software renderer otherwise
// (always under SDL_VIDEODRIVER=dummy). It feeds the pointer to the input and draws the
// scene, then the interface, each frame.
class Window {
  public:
    struct Events {
        bool quit = false;
        // Set when the application went to the background (true) or came back (false).
        std::optional<bool> pause;
    };
    // Draws the interface over the scene, into the play area (output pixels).
    using InterfaceDrawer = std::function<void(SDL_Renderer* renderer, const SDL_Rect& playArea)>;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What Open says when there is no display to open the window on.
    static constexpr const char* kNoDisplay = "no display: set DISPLAY, or use --headless";

    // An X or Wayland display in the environment, or a video driver named in SDL_VIDEODRIVER.
    // Without one SDL would probe (and the display libraries complain) only to fall back to a
    // driver that shows nothing.
    static bool HasDisplay();

    // Without a size, the remembered placement when it still fits a screen, else a 9:16 window
    // that fits the screen. The window carries the game's icon.
    bool Open(const std::string& title, std::optional<SDL_Point> size, std::string& error,
              const std::optional<WindowPlacement>& remembered = std::nullopt);
    // Where the window is now (its last size and place out of full screen), to remember.
    WindowPlacement placement() const;
    // Full screen (on the desktop's resolution) and back: F11 and Alt+Return.
    void ToggleFullscreen();
    // Pointer events go to the input; window events are answered here.
    Events PumpEvents(platform::Input* input);
    // Draws the frame and shows it.
    void Render(platform::Engine& engine);
    // Draws the frame again and saves it as a PNG; false (with the reason) when it cannot.
    bool SaveScreenshot(platform::Engine& engine, const std::string& file, std::string& error);
    void SetScreenSaverAllowed(bool allowed);
    void SetInterfaceDrawer(InterfaceDrawer drawer) { _drawInterface = std::move(drawer); }
    // Keys pressed in the window go here by their SDL names ("Escape", "Space", "F").
    void SetKeyHandler(std::function<bool(std::string_view)> handler) { _keys = std::move(handler); }

    SDL_Renderer* renderer() const { return _renderer; }
    bool software() const { return _software; }
    // The largest 9:16 rectangle centred in an output of this size.
    static SDL_Rect PlayArea(int outputWidth, int outputHeight);
    SDL_Rect playArea() const;

  private:
    void Draw(platform::Engine& engine);
    // The window's size and place while it is not full screen.
    void NoteWindowedPlacement();
    // A window point (events) in play-area pixels.
    SDL_FPoint ToPlayArea(int x, int y) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SpriteStore> _sprites;
    std::unique_ptr<SceneRenderer> _scene;
    InterfaceDrawer _drawInterface;
    std::function<bool(std::string_view)> _keys;
    bool _software = false;
    bool _sdlStarted = false;
    platform::WindowPause _pause;
    bool _pausedReported = false;
    std::optional<bool> _screenSaverAllowed;
    WindowPlacement _windowed;
    // Until this SDL time the window's moves and sizes are those of a switch of full screen.
    Uint64 _settledAt = 0;
};

}  // namespace morvale::render
