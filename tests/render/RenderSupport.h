// What render tests share: reading a screenshot back, and clicking in window coordinates.
#pragma once

#include <SDL.h>
#include <png.h>

#include <filesystem>
#include <vector>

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

} // namespace rendertest
