// How the window lays a label out: the fonts it draws with, the lines a text breaks into at a width, and
// the room those lines take. The painter draws by it and the layout check measures by it, so that a
// check sees exactly what a player sees.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {
class Text;
}

namespace engine::render {

class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    /// The font of that pixel size (with Thai glyphs when asked); null, reported once, when none opens.
    TTF_Font* Font(int pixelSize, bool thai);
    /// The pixel size a text of that size is drawn at.
    static int PixelSize(float size);
    /// The size a label is drawn at on the screen: its font size through the canvas's scale and the
    /// scale of the elements above it (a panel shown at half size has half-size letters).
    static float ScreenSize(const ui::Text& text);
    static bool HasThai(std::string_view text);
    /// The lines: broken at "\n", then words wrapped at `width`; a word wider than that stays whole.
    static std::vector<std::string> Wrap(TTF_Font* font, std::string_view text, float width);
    static int LineWidth(TTF_Font* font, const std::string& line);

    struct Block {
        bool measured = false; // false without a font
        std::vector<std::string> lines;
        float width = 0;    // the widest line
        float height = 0;   // from the first line's top to the last line's foot
        float lineSkip = 0; // from one line to the next
    };
    /// The text of that size laid out at `wrapWidth` pixels.
    Block Measure(std::string_view text, float size, float wrapWidth);

private:
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<bool, std::vector<std::pair<std::string, int>>> files_;
    bool missingReported_ = false;
};

} // namespace engine::render
