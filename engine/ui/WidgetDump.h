// A text picture of what a canvas shows: one line per active element, indented by depth, with its
// screen rectangle (pixels, origin bottom-left) and its widgets (texts quoted, sprites by name, enabled
// and interactable states). Tests and the headless game print it; texts are escaped so that typed text
// cannot break the lines.
#pragma once

#include <string>

namespace engine::ui {

class Canvas;

std::string DumpCanvas(const Canvas& canvas);
/// Every visible canvas layer, bottom first.
std::string DumpVisibleCanvases();
/// A text in double quotes with backslash, quote and control characters escaped.
std::string QuoteForDump(const std::string& text);

} // namespace engine::ui
