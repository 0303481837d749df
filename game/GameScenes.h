// The game's scenes, registered by name with the engine; the first scene to load at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/shell/BigInteger.h"

namespace game {

/// Registers every scene builder of the game.
void RegisterScenes();
/// The scene the application loads first.
const std::string& FirstSceneName();
/// The main scene, where the stage battle runs.
const std::string& MainSceneName();

/// Monsters the main scene's stage battle recycles (before the scene loads).
void SetStageMonsterCount(int count);

/// Until the main screen's auto button exists, the hero hunts on its own.
void HuntOnAuto();

/// Nobody is there to answer (a headless run): a first start signs in with the device, tells no opening
/// story and takes an automatic name.
void SignInUnattended();

/// What the stage battle has done so far; running is false before the local player is signed in.
struct BattleSummary {
    bool running = false;
    int stage = 0;
    int64_t kills = 0;
    BigInteger damage;
    BigInteger gold;
};
BattleSummary SummariseBattle();

/// Why the main scene cannot play (a required balance document missing or damaged), or none.
std::optional<std::string> GameDataFailure();

} // namespace game
