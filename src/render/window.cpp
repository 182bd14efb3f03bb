#include "render/window.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/screen_shake.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/vector.h"
#include "render/embedded_art.h"
#include "render/output_format.h"
#include "render/scene_renderer.h"
#include "render/sprite_store.h"
#include "render/window_placement.h"

namespace morvale {
// The game's icon (packaging/morvale.svg), embedded by the build.
std::string_view GameIconSvg();
}  // namespace morvale

namespace morvale::render {
namespace {

constexpr int kDefaultWidth = 450;
constexpr int kDefaultHeight = 800;
// The letterbox bands and what shows where the scene has nothing.
constexpr SDL_Color kBands{12, 14, 18, 255};
constexpr SDL_Color kGround{0xB9, 0x8B, 0x4E, 255};
// How long after a switch of full screen the window's moves and sizes are the switch's own.
constexpr Uint64 kSettleMilliseconds = 1000;

// A 9:16 size that fits the usable area of the screen, with a margin.
SDL_Point FittingSize() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        return {kDefaultWidth, kDefaultHeight};
    }
    int height = static_cast<int>(static_cast<float>(usable.h) * 0.9f);
    int width = height * 9 / 16;
    if (width > usable.w) {
        width = static_cast<int>(static_cast<float>(usable.w) * 0.9f);
        height = width * 16 / 9;
    }
    return {std::max(width, 90), std::max(height, 160)};
}

// Whether a window of this place and size shows on one of the screens now attached, with room to
// spare: a remembered place on a screen since unplugged, or a size beyond the screen, is not used.
bool FitsAScreen(const WindowPlacement& placement) {
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
            continue;
        }
        const SDL_Rect window{placement.x, placement.y, placement.width, placement.height};
        SDL_Rect shown;
        if (placement.width <= usable.w && placement.height <= usable.h &&
            SDL_IntersectRect(&window, &usable, &shown) == SDL_TRUE && shown.w >= 64 && shown.h >= 64) {
            return true;
        }
    }
    return false;
}

// Whether the renderer draws through an OpenGL that the processor rasterises (Mesa's llvmpipe or
// softpipe, as under Xvfb): SDL counts it as accelerated, yet every texture then goes through a
// slow software GL, far costlier than SDL's own software renderer.
bool IsOpenGlOnSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view glRenderer(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (glRenderer.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The place of a window of this size in the middle of the first screen.
SDL_Point CentredOnTheScreen(SDL_Point size) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return {0, 0};
    }
    return {usable.x + (usable.w - size.x) / 2, usable.y + (usable.h - size.y) / 2};
}

// The game's icon for the window's frame and the task bar.
void SetIcon(SDL_Window* window) {
    constexpr int kIconSize = 128;
    const std::string_view svg = GameIconSvg();
    SDL_RWops* bytes = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* icon = bytes != nullptr ? IMG_LoadSizedSVG_RW(bytes, kIconSize, kIconSize) : nullptr;
    if (bytes != nullptr) {
        SDL_RWclose(bytes);
    }
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    _scene.reset();
    _sprites.reset();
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

bool Window::HasDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = SDL_getenv(name); value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

bool Window::Open(const std::string& title, std::optional<SDL_Point> size, std::string& error,
                  const std::optional<WindowPlacement>& remembered) {
    // With no display SDL falls back to a driver that shows nothing, and the game would play on
    // unseen (over SSH it looks like a hang). Only a driver asked for by name may be invisible.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosen != nullptr && *chosen != '\0';
    if (!HasDisplay()) {
        error = kNoDisplay;
        return false;
    }
    // An X display alone: Wayland is not tried (its library would complain on stderr).
    if (const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        !driverChosen && (wayland == nullptr || *wayland == '\0')) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // A display is named but cannot be reached (a server gone or refusing): say what SDL saw.
        const char* display = SDL_getenv("DISPLAY");
        error = driverChosen || display == nullptr || *display == '\0'
                    ? std::string(SDL_GetError())
                    : "the display " + std::string(display) + " cannot be reached (" + SDL_GetError() + ")";
        return false;
    }
    _sdlStarted = true;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverChosen && driver != nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = kNoDisplay;
        return false;
    }
    SDL_Point windowSize = size ? *size : FittingSize();
    SDL_Point place = CentredOnTheScreen(windowSize);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!size && remembered && FitsAScreen(*remembered)) {
        windowSize = {remembered->width, remembered->height};
        place = {remembered->x, remembered->y};
    }
    if (!size && remembered && remembered->fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window = SDL_CreateWindow(title.c_str(), place.x, place.y, windowSize.x, windowSize.y, flags);
    if (_window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SetIcon(_window);
    // Out of full screen, the window comes back to where it was asked for.
    _windowed = {place.x, place.y, windowSize.x, windowSize.y, false};
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        _settledAt = SDL_GetTicks64() + kSettleMilliseconds;
    }
    SDL_SetWindowMinimumSize(_window, kDefaultWidth / 3, kDefaultHeight / 3);
    // The software renderer draws into the window's own pixels: SDL would otherwise hand them on
    // through an OpenGL texture, on a display without a GPU again a software one, several times
    // the whole frame's cost. Also when the player names the software renderer.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named != nullptr && std::string_view(named) == "software") {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A player who named a render driver gets it; otherwise a software-rasterised OpenGL gives
    // way to the software renderer.
    if (_renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        IsOpenGlOnSoftware(_renderer)) {
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_renderer == nullptr) {
        // No GPU (a remote or headless display): the software renderer always works.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _sprites = std::make_unique<SpriteStore>(_renderer, EmbeddedArtFiles(), true);
    _scene = std::make_unique<SceneRenderer>(_renderer, *_sprites);
    _scene->SetGround(kGround, OutputPixelFormat(_renderer));
    return true;
}

void Window::NoteWindowedPlacement() {
    // The moves and sizes of a switch to or from full screen arrive for a while after it.
    if (_window == nullptr || SDL_GetTicks64() < _settledAt ||
        (SDL_GetWindowFlags(_window) &
         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

WindowPlacement Window::placement() const {
    WindowPlacement now = _windowed;
    now.fullscreen = _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
    return now;
}

void Window::ToggleFullscreen() {
    if (_window == nullptr) {
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) {
        NoteWindowedPlacement();
    }
    _settledAt = SDL_GetTicks64() + kSettleMilliseconds;
    SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (fullscreen) {
        // Back where it was before, also where no window manager puts it back.
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
}

SDL_Rect Window::PlayArea(int outputWidth, int outputHeight) {
    int width = outputWidth;
    int height = width * 16 / 9;
    if (height > outputHeight) {
        height = outputHeight;
        width = height * 9 / 16;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

SDL_Rect Window::playArea() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    return PlayArea(width, height);
}

SDL_FPoint Window::ToPlayArea(int x, int y) const {
    // Window points and output pixels differ on high-density screens.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    int outputWidth = 1;
    int outputHeight = 1;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    float sx = static_cast<float>(outputWidth) / static_cast<float>(std::max(windowWidth, 1));
    float sy = static_cast<float>(outputHeight) / static_cast<float>(std::max(windowHeight, 1));
    SDL_Rect area = PlayArea(outputWidth, outputHeight);
    return {static_cast<float>(x) * sx - static_cast<float>(area.x),
            static_cast<float>(y) * sy - static_cast<float>(area.y)};
}

Window::Events Window::PumpEvents(platform::Input* input) {
    Events events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (input != nullptr && event.button.button == SDL_BUTTON_LEFT) {
                    SDL_FPoint p = ToPlayArea(event.button.x, event.button.y);
                    if (event.type == SDL_MOUSEBUTTONDOWN) {
                        input->PointerDown({p.x, p.y});
                    } else {
                        input->PointerUp({p.x, p.y});
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (input != nullptr) {
                    SDL_FPoint p = ToPlayArea(event.motion.x, event.motion.y);
                    input->PointerMove({p.x, p.y});
                }
                break;
            case SDL_MOUSEWHEEL:
                if (input != nullptr) {
                    float steps = event.wheel.preciseY;
                    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                        steps = -steps;
                    }
                    input->Wheel(steps);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 &&
                    (event.key.keysym.sym == SDLK_F11 ||
                     (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0))) {
                    ToggleFullscreen();
                } else if (_keys && event.key.repeat == 0) {
                    _keys(SDL_GetKeyName(event.key.keysym.sym));
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        events.quit = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        NoteWindowedPlacement();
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

void Window::Draw(platform::Engine& engine) {
    SDL_RenderSetViewport(_renderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    SDL_Rect area = PlayArea(width, height);
    // The bands either side of the play area, or above and below it; the scene paints the play
    // area itself.
    const SDL_Rect bands[] = {{0, 0, area.x, height},
                              {area.x + area.w, 0, width - area.x - area.w, height},
                              {0, 0, width, area.y},
                              {0, area.y + area.h, width, height - area.y - area.h}};
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, kBands.r, kBands.g, kBands.b, kBands.a);
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            SDL_RenderFillRect(_renderer, &band);
        }
    }
    // Nothing of the scene spills into the bands.
    SDL_RenderSetClipRect(_renderer, &area);
    for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
        canvas->SetScreenSize(static_cast<float>(area.w), static_cast<float>(area.h));
    }
    platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr) {
        SDL_SetRenderDrawColor(_renderer, kGround.r, kGround.g, kGround.b, kGround.a);
        SDL_RenderFillRect(_renderer, &area);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (camera != nullptr) {
        // A shake moves the view only while the scene is drawn.
        const platform::Vector3 shake = ScreenShake::Offset(platform::Time::unscaledTime());
        const platform::Vector3 place = camera->gameObject()->position();
        const bool shaking = shake.x != 0.0f || shake.y != 0.0f;
        if (shaking) {
            camera->gameObject()->SetPosition({place.x + shake.x, place.y + shake.y, place.z});
        }
        _scene->Draw(engine, *camera, area);
        if (shaking) {
            camera->gameObject()->SetPosition(place);
        }
    }
    // The interface is drawn over the scene here.
    if (_drawInterface) {
        _drawInterface(_renderer, area);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Window::Render(platform::Engine& engine) {
    if (_pause.paused()) {
        return;
    }
    Draw(engine);
    SDL_RenderPresent(_renderer);
}

bool Window::SaveScreenshot(platform::Engine& engine, const std::string& file, std::string& error) {
    // The frame on screen may be gone after it was shown: draw it again and read it back.
    Draw(engine);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) {
        error = SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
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
