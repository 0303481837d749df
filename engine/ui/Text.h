// A text label: UTF-8 content, font by resource name, size, colour and alignment. Content is data: markup
// in it is shown as typed unless the label asks for rich text.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInput.h"

namespace engine::ui {

/// How a label's glyphs are made: from a plain font, or from a signed-distance-field font asset, which
/// stays sharp at any scale and takes its own asset names.
enum class TextStyle { Plain, SignedDistanceField };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    TextStyle style = TextStyle::Plain;

    // What decides its preferred size raises the layout mark when written: a layout may size by it.
    LayoutText text{*this};
    /// Font resource name; empty means the renderer's default font.
    std::string font;
    LayoutInput<int> fontSize{*this, 36};
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// When set, simple style tags (<b>, <i>, <color=...>, <size=...>) style the text instead of showing.
    LayoutInput<bool> richText{*this, false};
    LayoutInput<float> lineSpacing{*this, 1};

    void SetText(std::string value) { text = std::move(value); }
    /// What is shown: the content, with style tags taken out when rich text is on.
    std::string displayText() const;
    /// An estimate of the unwrapped size in canvas units (no font metrics here: a renderer may measure).
    float preferredWidth() const;
    float preferredHeight() const;
};

/// The text without the style tags a rich-text label interprets (unknown tags stay as typed).
std::string StripStyleTags(const std::string& text);

} // namespace engine::ui
