/*
 * Opens an SDL window with a renderer and painter, feeds its events to the engine once a frame,
 * and runs the registered painters over it to show or save a frame. Open and OpenOffscreen differ
 * in how they pick a video driver and then share Create, which hands a finished window and
 * renderer to the constructor. The constructor hooks PumpEvents into Input, and the destructor
 * unhooks it before tearing SDL down. ApplySize is the one place where the size changes, so the
 * window's own size, the painter's viewport and ui::Screen stay equal.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <vector>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Clipboard.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine::render {
namespace {

// The three ranges rely on both sides numbering their keys in a row: SDLK_c is SDLK_a + 2, so it
// becomes KeyCode::A + 2. Inserting a value between A and Z, Alpha0 and Alpha9 or F1 and F12 of
// KeyCode would shift the keys after it. A key not listed here becomes KeyCode::None.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    default: return KeyCode::None;
    }
}

// SDL counts the middle button before the right one, while the engine's numbers are 0 left, 1
// right, 2 middle, so the value cannot be passed straight through. Other buttons give -1, which
// PumpEvents skips.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title) {
    // SDL would fall back to an invisible off-screen driver; without a display (and no driver asked for
    // by name) the game runs headless instead.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        Log::Write(LogType::Warning, "render: no display");
        return nullptr;
    }
    auto window = Create(width, height, title, SDL_WINDOW_RESIZABLE, false);
    if (window) {
        // copies reach the desktop's clipboard while the window is open
        Clipboard::SetSystemClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
                                      [] {
                                          // SDL allocates this string, so it is copied into a
                                          // std::string and given back with SDL_free. A null
                                          // result reads as empty text.
                                          char* text = SDL_GetClipboardText();
                                          std::string out = text ? text : "";
                                          SDL_free(text);
                                          return out;
                                      });
        // Tells the destructor to unhook the two callbacks. Off-screen windows leave this false,
        // so closing one does not cut the clipboard of a window on the desktop.
        window->ownsClipboard_ = true;
    }
    return window;
}

bool Window::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Write(LogType::Warning, std::string("render: cannot open the page: ") + SDL_GetError());
    return false;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    // the driver is chosen when video starts: only when it is not running yet (no other window is open)
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // The first driver that starts ends the loop and leaves one start of video counted; when
        // both fail, the check after the loop finds video still off.
        for (const char* driver : {"offscreen", "dummy"}) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) break;
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER); // a window opened later picks its driver as usual
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            Log::Write(LogType::Warning, std::string("render: no off-screen video driver: ") + SDL_GetError());
            return nullptr;
        }
        auto window = Create(width, height, "halberd", SDL_WINDOW_HIDDEN, true);
        // SDL counts starts of video: the probe above made it 1 and Create 2, so this drops it to
        // 1, which the window's destructor releases. When Create failed it has already undone its
        // own start, and this call brings the count to 0.
        SDL_QuitSubSystem(SDL_INIT_VIDEO); // the window holds its own start of video
        return window;
    }
    return Create(width, height, "halberd", SDL_WINDOW_HIDDEN, true);
}

// Takes one start of video per window and passes it on with the window. Each failure below undoes
// the earlier steps in reverse order, logs SDL's reason and returns null, so callers have nothing
// to release.
std::unique_ptr<Window> Window::Create(int width, int height, const std::string& title, unsigned flags, bool software) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Write(LogType::Warning, std::string("render: no display: ") + SDL_GetError());
        return nullptr;
    }
    // Lines through the driver's own line drawing, one draw each, rather than as a point per pixel.
    SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        Log::Write(LogType::Warning, std::string("render: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The accelerated renderer is tried first unless software drawing was asked for; a null here,
    // from either cause, leads to the software renderer on the next line.
    SDL_Renderer* renderer = software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Write(LogType::Warning, std::string("render: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window, renderer));
}

// Takes ownership of both handles. The painter is made in the initializer list because ApplySize
// already needs it.
Window::Window(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), painter_(std::make_unique<Painter>(renderer)) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    ApplySize(w, h);
    // Requests counted before now are taken as met, so the first PumpEvents does not resize a
    // window that has just opened.
    appliedScreenRequests_ = ui::Screen::requests();
    // The source captures this window's address, so it must be removed before the window goes; the
    // id is kept for that.
    inputSource_ = Input::AddSource([this] { PumpEvents(); });
    SDL_StartTextInput();
}

Window::~Window() {
    // The callbacks call SDL's clipboard, which needs video running, so they are cleared before it
    // may stop.
    if (ownsClipboard_) Clipboard::SetSystemClipboard({}, {});
    Input::RemoveSource(inputSource_);
    // The painter was built on the renderer, so it is released by hand here; left to the member's
    // own destruction, it would outlive the renderer.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::ApplySize(int width, int height) {
    width_ = width;
    height_ = height;
    painter_->SetViewportSize(width, height);
    ui::Screen::SetSize(width, height);
}

void Window::ApplyScreenRequest() {
    // The counter tells a new request from one already carried out. Several requests between two
    // frames are met as one, with the values ui::Screen holds at that moment.
    if (appliedScreenRequests_ == ui::Screen::requests()) return;
    appliedScreenRequests_ = ui::Screen::requests();
    const bool full = ui::Screen::fullScreen();
    // Full screen is left before the size is set, so that the size goes to an ordinary window.
    // Going to full screen keeps the desktop's resolution and ignores the requested width and
    // height.
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) SDL_SetWindowSize(window_, ui::Screen::width(), ui::Screen::height());
    int w = 0, h = 0;
    // The size is read back rather than assumed, since the desktop may grant another one than was
    // asked for.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    ApplySize(w, h);
}

void Window::PumpEvents() {
    ApplyScreenRequest();
    SDL_Event e;
    // SDL counts y down from the top and the engine up from the bottom: in a window 720 high, y =
    // 20 becomes 700. It reads height_ at each call, so a resize earlier in the same batch already
    // counts.
    auto point = [this](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(height_ - y)}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: Application::Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: ApplicationEvents::SetInBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: ApplicationEvents::SetInBackground(false); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL sends this both when the user drags the border and when the program sets the
            // size.
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                ApplySize(w, h);
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: ApplicationEvents::SetShown(false); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: ApplicationEvents::SetShown(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: ApplicationEvents::SetFocused(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: ApplicationEvents::SetFocused(true); break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats sent while a key is held are dropped, so one press injects one down and one
            // up.
            if (!e.key.repeat) Input::InjectKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            Vector2 p = point(e.motion.x, e.motion.y);
            Input::InjectMouseMove(p);
            // The finger moves only while the left button is held; a mouse without it is a pointer
            // that touches nothing.
            if (e.motion.state & SDL_BUTTON_LMASK) Input::InjectTouch(0, p, TouchPhase::Moved);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = point(e.button.x, e.button.y);
            // The position goes in before the button, so the press is handled where it happened
            // even if no motion event came first.
            Input::InjectMouseMove(p);
            int button = MouseButton(e.button.button);
            if (button >= 0) Input::InjectMouseButton(button, down);
            if (button == 0) Input::InjectTouch(0, p, down ? TouchPhase::Began : TouchPhase::Ended);
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters come here as UTF-8, apart from the key events, so layouts and
            // composed letters work. Without a current event system the text is dropped.
            if (auto* events = ui::EventSystem::current()) events->SendText(e.text.text);
            break;
        case SDL_MOUSEWHEEL:
            Input::InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        default: break;
        }
    }
}

// Later painters draw over earlier ones. Ids start at 1 and are not reused, so removing an old id
// cannot hit a newer painter.
int Window::AddPainter(PaintFn paint) {
    painters_.push_back({nextId_, std::move(paint)});
    return nextId_++;
}

void Window::RemovePainter(int id) {
    std::erase_if(painters_, [id](const Entry& e) { return e.id == id; });
}

void Window::Present() {
    painter_->Clear({0.08f, 0.09f, 0.11f, 1});
    // The loop walks painters_ itself, so a paint function must not add or remove painters.
    for (auto& entry : painters_) entry.paint(*painter_);
    SDL_RenderPresent(renderer_);
}

bool Window::SaveScreenshot(const std::filesystem::path& file) {
    // Read back what the painters draw: render once more, read before presenting.
    painter_->Clear({0.08f, 0.09f, 0.11f, 1});
    for (auto& entry : painters_) entry.paint(*painter_);
    // Four bytes a pixel, rows without padding: 1280 by 720 takes 3,686,400 bytes. The row length
    // width_ * 4 given to SDL and to libpng below must match this.
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // RGBA32 means the bytes lie as R, G, B, A on either byte order, which is what PNG_FORMAT_RGBA
    // expects. Reading comes before presenting because the back buffer's content is undefined
    // afterwards.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0) {
        Log::Write(LogType::Error, std::string("render: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    SDL_RenderPresent(renderer_);
    // libpng wants this structure zeroed with its version set; on failure it leaves the reason in
    // image.message.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), width_ * 4, nullptr)) {
        Log::Write(LogType::Error, "render: cannot write " + file.string() + ": " + image.message);
        return false;
    }
    return true;
}

} // namespace engine::render
