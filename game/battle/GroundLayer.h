// The layer of the maps' floors, which the main screen's ground touches are cast against.
#pragma once

namespace game {

inline constexpr int kGroundLayer = 8;

} // namespace game
