/*
 * Turns coordinates whose y grows upwards into SDL renderer calls: rectangles, images, texts and
 * clips pass through Flip, while lines and polygons subtract y from the viewport height
 * themselves, so SetViewportSize must hold the real height before drawing. Text is wrapped by
 * TextMetrics, then RenderLine turns a line into a white texture that is reused and tinted per
 * draw; LoadImage keeps images by path in the same way. Both caches own their textures, so the
 * Painter has to be destroyed before its renderer. The clip stack holds rectangles already
 * intersected with those beneath, and ApplyClip hands the top one to SDL after a push or pop.
 */
#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#ifdef HALBERD_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/Log.h"

namespace engine::render {
namespace {

// RenderLine drops the least recently used line before it would store a 513th.
constexpr size_t kMaxCachedTexts = 512;

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255, so
// the clamped value cannot overflow a byte.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// An opaque colour replaces what is beneath: the same pixels, without reading them back.
SDL_BlendMode BlendFor(Rgba c) { return c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

// Blend mode and colour stay set on the renderer after a draw, so a shape sets both, or it would
// inherit those of the one before.
void SetColour(SDL_Renderer* r, Rgba c) {
    SDL_SetRenderDrawBlendMode(r, BlendFor(c));
    SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

SDL_FRect ToSdl(const ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

using FontFile = Painter::FontFile;

// Where Debian puts the fonts, for a system without fontconfig.
const char* const kLatinCjkFonts[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
const char* const kThaiFonts[] = {
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoLoopedThai-Regular.ttf",
};

#ifdef HALBERD_HAS_FONTCONFIG
// The installed font fontconfig matches best to the pattern, when it has the character the texts need.
void AskFontconfig(FcConfig* config, const char* pattern, FcChar32 needed, std::vector<FontFile>& out) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!want) return;
    // FcFontMatch expects the pattern to have been through both substitutions, the configuration's
    // rules first and then the defaults.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, want, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        int index = 0;
        // The match is the nearest font, not necessarily one covering the language, hence the test
        // for a needed character. file and chars point into match, so the path is copied into a
        // FontFile before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, needed)) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FontFile found{reinterpret_cast<const char*>(file), index};
            // Several patterns may resolve to the same font; it keeps its earliest, most preferred
            // place.
            if (std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(want);
}
#endif

// Reads a PNG into an RGBA surface; null when the file is not a readable PNG.
SDL_Surface* ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return nullptr;
    // Set after the header is read, because that step fills in the file's own format; the new
    // value makes libpng convert the pixels to bytes in the order R, G, B, A, which RGBA32 has on
    // any byte order.
    image.format = PNG_FORMAT_RGBA;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        // Reading has begun, and without the finishing call libpng's state must be released by
        // hand.
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

// The order is the preference, since TextMetrics::Font takes the first file that opens. The fixed
// paths are added without checking that they exist, so the list is not empty even where fontconfig
// finds nothing.
std::vector<Painter::FontFile> Painter::FontFiles(bool thai) {
    std::vector<FontFile> files;
#ifdef HALBERD_HAS_FONTCONFIG
    // a configuration of its own, read now: the environment's (FONTCONFIG_FILE) as it is at this call
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        if (thai) AskFontconfig(config, "sans-serif:lang=th", 0x0E01, files); // ก
        AskFontconfig(config, "sans-serif:lang=ko", 0xAC00, files);          // 가, with Latin and the ideographs
        AskFontconfig(config, "sans-serif", 'A', files);
        FcConfigDestroy(config);
    }
#endif
    if (thai)
        for (const char* path : kThaiFonts) files.push_back({path, 0});
    for (const char* path : kLatinCjkFonts) files.push_back({path, 0});
    return files;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() {
    for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.first.texture);
    // A null here is the remembered failure of an image; texts_ holds no nulls, as RenderLine
    // returns before storing one.
    for (auto& [path, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
}

// SDL wants the distance from the top of the screen to the rectangle's top edge: with height 720,
// a rectangle at y 100 and 50 high lands at 720 - 100 - 50 = 570.
ui::Rect Painter::Flip(const ui::Rect& r) const {
    return {r.x, static_cast<float>(height_) - r.y - r.height, r.width, r.height};
}

void Painter::Clear(Rgba c) {
    SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
    // The whole target is cleared whatever clip is pushed; ApplyClip then puts the current one
    // back.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    ApplyClip();
}

void Painter::FillRect(const ui::Rect& rect, Rgba colour) {
    if (colour.a <= 0) return;
    SetColour(renderer_, colour);
    SDL_FRect r = ToSdl(Flip(rect));
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::OutlineRect(const ui::Rect& rect, Rgba colour, float t) {
    FillRect({rect.x, rect.y, rect.width, t}, colour);
    FillRect({rect.x, rect.yMax() - t, rect.width, t}, colour);
    // The side strips leave out the corners, which the top and bottom strips already cover; a
    // translucent colour would otherwise be blended twice there.
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, colour);
    FillRect({rect.xMax() - t, rect.y + t, t, rect.height - 2 * t}, colour);
}

void Painter::Line(Vector2 from, Vector2 to, Rgba colour) {
    // Only the part on the screen: the renderer walks a line pixel by pixel, and a ground line seen
    // nearly edge-on ends far off the screen.
    if (!ClipToScreen(from, to)) return;
    SetColour(renderer_, colour);
    auto h = static_cast<float>(height_);
    SDL_RenderDrawLineF(renderer_, from.x, h - from.y, to.x, h - to.y);
}

// enter and leave are the fractions of the line where its visible part starts and ends. From x =
// -1001 to 999 the left edge at -1 gives -1000 / -2000 = 0.5, so the line is cut to start at x =
// -1.
bool Painter::ClipToScreen(Vector2& from, Vector2& to) const {
    // Liang-Barsky against the screen with a pixel to spare.
    const float x0 = -1, y0 = -1, x1 = static_cast<float>(width_) + 1, y1 = static_cast<float>(height_) + 1;
    const float dx = to.x - from.x, dy = to.y - from.y;
    float enter = 0, leave = 1;
    const float p[] = {-dx, dx, -dy, dy};
    const float q[] = {from.x - x0, x1 - from.x, from.y - y0, y1 - from.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge there is no crossing to divide by: the line is wholly outside it,
        // or the edge sets no limit. A line of zero length passes through here four times.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the line runs inwards over this edge, so it can only delay the entry;
        // a positive one can only bring the exit forward.
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave) return false;
    }
    // Kept because from is overwritten before the new end is worked out from the same start.
    const Vector2 start = from;
    from = {start.x + enter * dx, start.y + enter * dy};
    to = {start.x + leave * dx, start.y + leave * dy};
    return true;
}

void Painter::FillCircle(Vector2 centre, float radius, Rgba colour) {
    if (radius <= 0 || colour.a <= 0) return;
    // One polygon (one draw) whose edge strays from the circle by at most a quarter pixel; a span per row
    // would cost a draw per row.
    const float step = 2 * std::acos(std::max(-1.0f, 1 - 0.25f / std::max(radius, 0.25f)));
    // A radius of 100 gives a step of about 0.1414 and so 45 sides; a radius of 0.25 or less would
    // give 2, which the lower bound raises to 8.
    const int sides = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> / step)), 8, 256);
    std::vector<Vector2> corners(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        corners[static_cast<size_t>(i)] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    FillConvex(corners, colour);
}

void Painter::FillConvex(const std::vector<Vector2>& corners, Rgba colour) {
    if (corners.size() < 3 || colour.a <= 0) return;
    const SDL_Color c{Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a)};
    // The vertices carry the colour, but without a texture SDL takes the blend mode from the
    // renderer.
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(colour));
    const auto h = static_cast<float>(height_);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(corners.size());
    for (Vector2 p : corners) vertices.push_back({{p.x, h - p.y}, c, {0, 0}});
    // a fan from the first corner
    std::vector<int> indices;
    indices.reserve(3 * (corners.size() - 2));
    // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. The fan covers the right area only
    // when the polygon is convex.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

SDL_Texture* Painter::LoadImage(const std::filesystem::path& file) {
    auto key = file.string();
    // The stored result may be null. Entries stay for the Painter's life, so a file changed on
    // disk keeps its first image.
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = ReadPng(file)) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    images_[key] = texture; // a failure is remembered too, so a broken file is read once
    return texture;
}

bool Painter::Image(const std::filesystem::path& file, const ui::Rect& rect, Rgba tint) {
    SDL_Texture* texture = LoadImage(file);
    if (!texture) return false;
    // Tint and alpha stay on the shared texture, so they are set anew at each draw.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FRect r = ToSdl(Flip(rect));
    SDL_RenderCopyF(renderer_, texture, nullptr, &r);
    return true;
}

// The key joins size, font choice and text: "Hi" at 24 is "24|Hi", or "24t|Hi" with the Thai font.
// The returned pointer lasts until its entry is evicted, which a later call may do, so use it
// before rendering another line.
const Painter::CachedText* Painter::RenderLine(const std::string& line, int pixelSize, bool thai) {
    std::string key = std::to_string(pixelSize) + (thai ? "t|" : "|") + line;
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Moving the node to the recent end keeps the iterator stored in the map entry valid.
        textOrder_.splice(textOrder_.end(), textOrder_, it->second.second);
        return &it->second.first;
    }
    TTF_Font* font = metrics_.Font(pixelSize, thai);
    if (!font) return nullptr;
    // White glyphs, tinted per draw: one texture serves every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    CachedText cached{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!cached.texture) return nullptr;
    // Evicting before inserting keeps the new entry from being the victim. textOrder_ and texts_
    // must hold the same keys, or the lookup of the oldest would fail.
    if (texts_.size() >= kMaxCachedTexts) {
        auto oldest = texts_.find(textOrder_.front());
        SDL_DestroyTexture(oldest->second.first.texture);
        texts_.erase(oldest);
        textOrder_.pop_front();
    }
    textOrder_.push_back(key);
    auto [it, inserted] = texts_.emplace(key, std::make_pair(cached, std::prev(textOrder_.end())));
    return &it->second.first;
}

void Painter::Text(std::string_view text, const ui::Rect& rect, float size, Rgba colour, TextAlign align,
                   TextVAlign valign) {
    if (text.empty() || colour.a <= 0 || size < 1) return;
    const int pixelSize = TextMetrics::PixelSize(size);
    // Decided once for the whole text, so that wrapping and rendering use the same font on all its
    // lines.
    const bool thai = TextMetrics::HasThai(text);
    TTF_Font* font = metrics_.Font(pixelSize, thai);
    if (!font) return;

    const std::vector<std::string> lines = TextMetrics::Wrap(font, text, rect.width);

    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const float total = lineHeight * static_cast<float>(lines.size());
    // y grows upwards: the first line is the top one.
    float top = valign == TextVAlign::Top      ? rect.yMax()
                : valign == TextVAlign::Bottom ? rect.y + total
                                               : rect.y + (rect.height + total) / 2;
    for (const auto& line : lines) {
        // After this step top is the lower edge of the line, as Flip expects. In a box at y 100,
        // 60 high, two centred lines of 20 start from 150 and sit at 130 and 110.
        top -= lineHeight;
        // An empty line draws nothing but has already taken its height.
        if (line.empty()) continue;
        const CachedText* cached = RenderLine(line, pixelSize, thai);
        if (!cached) continue;
        auto w = static_cast<float>(cached->width);
        float x = align == TextAlign::Left ? rect.x : align == TextAlign::Right ? rect.xMax() - w : rect.x + (rect.width - w) / 2;
        SDL_SetTextureColorMod(cached->texture, Channel(colour.r), Channel(colour.g), Channel(colour.b));
        SDL_SetTextureAlphaMod(cached->texture, Channel(colour.a));
        SDL_FRect r = ToSdl(Flip({x, top, w, static_cast<float>(cached->height)}));
        SDL_RenderCopyF(renderer_, cached->texture, nullptr, &r);
    }
}

void Painter::PushClip(const ui::Rect& rect) {
    ui::Rect clip = rect;
    if (!clips_.empty()) {
        const ui::Rect& outer = clips_.back();
        float x0 = std::max(outer.x, rect.x), y0 = std::max(outer.y, rect.y);
        float x1 = std::min(outer.xMax(), rect.xMax()), y1 = std::min(outer.yMax(), rect.yMax());
        // Rectangles that do not meet become an empty clip rather than one of negative size: an
        // outer right edge of 100 and a new left edge of 150 give 150 to 150.
        clip = ui::Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }
    clips_.push_back(clip);
    ApplyClip();
}

void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    ui::Rect f = Flip(clips_.back());
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.width)), static_cast<int>(std::ceil(f.height))};
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1}; // an empty clip hides everything; it never means "no clip"
    SDL_RenderSetClipRect(renderer_, &r);
}

Rgba Painter::ColourForName(std::string_view name) {
    // FNV-1a, then a muted hue: panels stay readable under white text.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Hue runs from 0 up to but not including 6, its whole part choosing the sector below. A
    // remainder of 90 gives 1.5, hence case 1 and about (0.43, 0.55, 0.30).
    float hue = static_cast<float>(h % 360) / 60.0f;
    float s = 0.45f, v = 0.55f;
    float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

} // namespace engine::render
