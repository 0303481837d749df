// What makes a screen hard to read, found from its widget tree at the current screen size and measured
// with the window's own fonts: a label whose text does not fit its box; a label drawn over another,
// across a control it is not part of (under it, or over its edge) or under an opaque picture drawn after
// it; a text running out of the button, field or dropdown it stands on; and a control (button, toggle,
// field, dropdown, slider) off the screen, over another control, or outside the box of the screen it
// belongs to. Hidden, transparent and scrolled-away widgets are passed over.
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::render {

class TextMetrics;

struct LayoutFault {
    std::string widget; // its path below the screen's root, the root's name first
    std::string fault;
};

/// The faults of what `screen` shows now. A screen smaller than the display is a box its widgets keep
/// inside; a full-screen one only keeps them on the display. Without `overlaps` widgets over each other
/// pass (a screen shown as built, whose alternatives share a place).
std::vector<LayoutFault> CheckLayout(const SceneObject& screen, TextMetrics& metrics, bool overlaps = true);
/// One line per fault, each headed by the screen's name: what a failing test prints.
std::string DescribeFaults(const std::string& screenName, const std::vector<LayoutFault>& faults);

} // namespace engine::render
