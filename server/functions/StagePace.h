#pragma once
// How fast the stage can go, for the bounds the server sets on what play since a time may have earned.

#include <cstdint>

namespace server {

// The most kills the stage can make in an hour. It keeps twelve monsters, and a felled one lies 3.5 s (its
// flight and its respawn) before it can fall again: at most 12,343 an hour, whatever the hero (a new
// player's hunt on full auto makes about 7,700, a hero that fells each at its first hit about what
// bench_battle's StageKillRate measures); the bound keeps a margin above the stage's own ceiling.
constexpr std::int64_t kStageKillsPerHour = 15000;

} // namespace server
