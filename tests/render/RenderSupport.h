// What render tests share: reading a screenshot back, clicking in window coordinates, and a test world
// with a window.
#pragma once

#include <SDL.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"

namespace rendertest {

struct Shot {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
    /// The pixel at x, y in screen pixels with the origin at the bottom-left, as the UI lays out.
    const unsigned char* At(float x, float y) const {
        auto row = height - 1 - static_cast<unsigned>(y);
        return &rgba[(row * width + static_cast<unsigned>(x)) * 4];
    }
};

inline Shot ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Shot s;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return s;
    image.format = PNG_FORMAT_RGBA;
    s.width = image.width;
    s.height = image.height;
    s.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, s.rgba.data(), 0, nullptr)) s = {};
    return s;
}

/// Queues a left mouse button press or release at window pixel x, y (y from the window's top).
inline void PushMouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

/// Queues a key press or release as the window would receive it.
inline void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

/// The colour of a pixel of a shot, as the painter's colours are written.
inline engine::render::Rgba ColourAt(const Shot& shot, float x, float y) {
    const unsigned char* p = shot.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

/// A test world drawn into a real window: the canvases, and the world beneath them when asked. Skips the
/// test without a display.
class WindowWorld : public testsupport::TestWorld {
protected:
    void OpenWindow(int width, int height, bool drawWorld = false) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs these under Xvfb)";
        window = engine::render::Window::Open(width, height);
        ASSERT_NE(window, nullptr);
        if (drawWorld) window->AddPainter([](engine::render::Painter& p) { engine::render::WorldPainter::Paint(p); });
        window->AddPainter([](engine::render::Painter& p) { engine::render::UiPainter::PaintCanvases(p); });
    }
    void TearDown() override {
        window.reset();
        engine::ui::Screen::Reset();
    }
    /// The left button goes down (or up) over the widget's centre through the window; then one frame.
    void MouseAt(const engine::SceneObject& widget, bool down) {
        const engine::Vector2 at = widget.GetComponent<engine::ui::RectTransform>()->worldRect().center();
        PushMouseButton(down, static_cast<int>(at.x), window->height() - static_cast<int>(at.y));
        Frame();
    }
    /// A key as the player presses it: down in one frame, up in the next.
    void PressKey(SDL_Keycode key) {
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }
    /// A click as the player makes it: down in one frame, up in the next.
    void ClickAt(const engine::SceneObject& widget) {
        MouseAt(widget, true);
        MouseAt(widget, false);
    }
    std::unique_ptr<engine::render::Window> window;
};

} // namespace rendertest
