/*
 * Checks at compile time the memory layout that the vector parts depend on, and holds the stream
 * output for vectors and label text.
 */
#include "engine/ui/LayoutInput.h"

#include <cstddef>
#include <ostream>

namespace engine::ui {

// The parts find their vector by their own place in it.
static_assert(std::is_standard_layout_v<LayoutVector2<LayoutReach::Size>>);
// Part 1 steps back one part's size from its own address to reach the vector, so padding between x
// and y would break it.
static_assert(offsetof(LayoutVector2<LayoutReach::Size>, y) == sizeof(LayoutVector2<LayoutReach::Size>::Part<0>));
static_assert(std::is_standard_layout_v<LayoutVector2<LayoutReach::Placement>>);
static_assert(offsetof(LayoutVector2<LayoutReach::Placement>, y) ==
              sizeof(LayoutVector2<LayoutReach::Placement>::Part<0>));

std::ostream& detail::PrintVector2(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }

std::ostream& operator<<(std::ostream& os, const LayoutText& t) { return os << t.get(); }

} // namespace engine::ui
