// The desktop window: SDL2 underneath. Its events become the engine's input (a mouse also acts as finger
// 0, so every screen works with a mouse as with a finger), its size becomes the screen size, minimizing,
// hiding and the focus become the application's pause and focus events (ApplicationEvents), and closing
// it asks the application to quit. Drawing is done by painters registered with AddPainter, in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Painter.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::render {

class Window {
public:
    /// Null (and a logged reason) when there is no display to open a window on.
    static std::unique_ptr<Window> Open(int width = 1280, int height = 720, const std::string& title = "halberd");
    /// A window that needs no display: SDL's off-screen video driver (else its dummy one) with the
    /// software renderer. It shows nothing and takes no input, but draws and saves screenshots.
    static std::unique_ptr<Window> OpenOffscreen(int width = 1280, int height = 720);
    ~Window();
    /// Hands a page's address to the desktop (its browser or the app for the address); false when it
    /// could not be handed over.
    static bool OpenURL(const std::string& url);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Turns the pending window events into input, screen size, pause, focus and quit. The window polls
    /// itself at the start of every frame (as an input source); tests may call it directly.
    void PumpEvents();
    /// Clears, runs the painters in order, and shows the frame.
    void Present();
    /// Writes the last presented frame as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);

    using PaintFn = std::function<void(Painter&)>;
    int AddPainter(PaintFn paint);
    void RemovePainter(int id);

    int width() const { return width_; }
    int height() const { return height_; }
    Painter& painter() { return *painter_; }

private:
    Window(SDL_Window* window, SDL_Renderer* renderer);
    static std::unique_ptr<Window> Create(int width, int height, const std::string& title, unsigned flags, bool software);
    void ApplySize(int width, int height);
    /// The game's last full-screen and size request (ui::Screen), once.
    void ApplyScreenRequest();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    struct Entry {
        int id;
        PaintFn paint;
    };
    std::vector<Entry> painters_;
    int nextId_ = 1;
    int width_ = 0, height_ = 0;
    int inputSource_ = 0;
    bool ownsClipboard_ = false;
    uint64_t appliedScreenRequests_ = 0;
};

} // namespace engine::render
