/*
 * Opens fonts and measures text in them. Font keeps an open font per pixel size and script, trying
 * the files Painter::FontFiles lists; Wrap breaks text into lines with such a font, and Measure
 * combines both into the size of a block. Painter::Text draws with the same Font and Wrap, so a
 * change to either moves drawn and measured text together. The fonts belong to this object, and
 * pointers from Font end with it.
 */
#include "engine/render/TextMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

TextMetrics::TextMetrics() {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Write(LogType::Error, std::string("render: no text: ") + TTF_GetError());
}

TextMetrics::~TextMetrics() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

// Sizes that round to zero become 1.
int TextMetrics::PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The absolute value keeps the size positive on a mirrored widget; size 20 at scale -1.5 gives 30.
float TextMetrics::ScreenSize(const ui::Text& text) {
    const ui::RectTransform* rect = text.rectTransform();
    return static_cast<float>(text.fontSize) * (rect ? std::abs(rect->worldScale().y) : 1.0f);
}

// U+0E00..U+0E7F encode as E0 B8 xx and E0 B9 xx.
bool TextMetrics::HasThai(std::string_view text) {
    // Written as i + 1 because size() - 1 would wrap around on an empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xE0 &&
            (static_cast<unsigned char>(text[i + 1]) == 0xB8 || static_cast<unsigned char>(text[i + 1]) == 0xB9))
            return true;
    return false;
}

TTF_Font* TextMetrics::Font(int pixelSize, bool thai) {
    auto key = std::make_pair(pixelSize, thai);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    auto& files = files_[thai];
    if (files.empty())
        for (const Painter::FontFile& f : Painter::FontFiles(thai)) files.emplace_back(f.path, f.index);
    TTF_Font* font = nullptr;
    for (const auto& [path, index] : files)
        if ((font = TTF_OpenFontIndex(path.c_str(), pixelSize, index))) break;
    if (!font && !missingReported_) {
        missingReported_ = true;
        Log::Write(LogType::Error, "render: no font found; texts are not drawn");
    }
    // A null is stored too, so a size that failed is not tried again.
    fonts_[key] = font;
    return font;
}

int TextMetrics::LineWidth(TTF_Font* font, const std::string& line) {
    int w = 0;
    if (font && !line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, nullptr);
    return w;
}

// Yields at least one line, even for empty text, which Measure relies on when it subtracts one; a
// final line break adds an empty line.
std::vector<std::string> TextMetrics::Wrap(TTF_Font* font, std::string_view text, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string paragraph(text.substr(start, end - start));
        std::string current;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t space = paragraph.find(' ', pos);
            if (space == std::string::npos) space = paragraph.size();
            std::string word = paragraph.substr(pos, space - pos);
            std::string candidate = current.empty() ? word : current + " " + word;
            // A word too wide by itself stays whole on its own line and runs past the width.
            if (!current.empty() && static_cast<float>(LineWidth(font, candidate)) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            pos = space + 1;
        }
        lines.push_back(current);
        start = end + 1;
    }
    return lines;
}

TextMetrics::Block TextMetrics::Measure(std::string_view text, float size, float wrapWidth) {
    Block block;
    const int pixelSize = PixelSize(size);
    TTF_Font* font = Font(pixelSize, HasThai(text));
    if (!font) return block;
    block.measured = true;
    block.lines = Wrap(font, text, wrapWidth);
    for (const std::string& line : block.lines)
        block.width = std::max(block.width, static_cast<float>(LineWidth(font, line)));
    // Three lines at size 20 with a skip of 28 measure 2 * 28 + 20 = 76 high.
    block.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    // the glyphs of the last line reach about one em below its top
    block.height = block.lineSkip * static_cast<float>(block.lines.size() - 1) + static_cast<float>(pixelSize);
    return block;
}

} // namespace engine::render
