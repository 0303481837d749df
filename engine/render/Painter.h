// Flat 2D drawing in screen pixels with the origin at the bottom-left (as the UI lays out): filled and
// outlined rectangles, lines, circles, images from files and texts. Colours carry their own alpha, and a
// clip rectangle limits everything drawn until it is popped.
#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/UiTypes.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void SetViewportSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int viewportHeight() const { return height_; }

    void Clear(Rgba colour);
    void FillRect(const ui::Rect& rect, Rgba colour);
    void OutlineRect(const ui::Rect& rect, Rgba colour, float thickness = 1);
    void Line(Vector2 from, Vector2 to, Rgba colour);
    void FillCircle(Vector2 centre, float radius, Rgba colour);
    /// A filled convex polygon, corners in order (either turn).
    void FillConvex(const std::vector<Vector2>& corners, Rgba colour);
    /// Draws the image file stretched over rect; false when the file cannot be loaded (nothing drawn).
    bool Image(const std::filesystem::path& file, const ui::Rect& rect, Rgba tint);
    /// Text of the given pixel size inside rect, aligned; lines break at "\n" and wrap at the rect's width.
    void Text(std::string_view text, const ui::Rect& rect, float size, Rgba colour, TextAlign align = TextAlign::Left,
              TextVAlign valign = TextVAlign::Middle);

    void PushClip(const ui::Rect& rect);
    void PopClip();

    /// A stable, pleasant colour for a name (used for panels whose sprite has no image).
    static Rgba ColourForName(std::string_view name);

    struct FontFile {
        std::string path;
        int index = 0; // the face inside a collection
        bool operator==(const FontFile&) const = default;
    };
    /// The font files texts are drawn with, best first: the ones fontconfig matches for Korean and Latin
    /// (Thai first when asked) on whatever system this is, then the usual Debian files.
    static std::vector<FontFile> FontFiles(bool thai);

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    const CachedText* RenderLine(const std::string& line, int pixelSize, bool thai);
    SDL_Texture* LoadImage(const std::filesystem::path& file);
    void ApplyClip();
    /// Cuts the line to the screen; false when none of it is on the screen.
    bool ClipToScreen(Vector2& from, Vector2& to) const;
    ui::Rect Flip(const ui::Rect& rect) const;

    SDL_Renderer* renderer_;
    int width_ = 1280, height_ = 720;
    std::vector<ui::Rect> clips_;
    TextMetrics metrics_;
    // Rendered lines, least recently used first, bounded so a changing number costs no unbounded memory.
    std::list<std::string> textOrder_;
    std::unordered_map<std::string, std::pair<CachedText, std::list<std::string>::iterator>> texts_;
    std::unordered_map<std::string, SDL_Texture*> images_;
};

} // namespace engine::render
