// The single place that loads the game's scenes: the main scene and the battle-mode scenes (singly,
// replacing everything but what survives loads) and the stage maps of the main battle (additively,
// the previous map unloaded).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace game {

class SceneChangeManager : public engine::Behaviour {
public:
    static inline const std::string MainGame = "MainGame";
    static inline const std::string ArenaGame = "ArenaGame";
    static inline const std::string RaidGame = "RaidGame";
    static inline const std::string GuildRaidGame = "GuildRaidGame";
    static inline const std::string TowerGame = "TowerGame";
    static inline const std::string RuneDungeonGame = "RuneDungeonGame";
    static inline const std::string PurgatoryGame = "PurgatoryGame";
    static inline const std::string ArenaOfFallenAngelGame = "ArenaOfFallenAngelGame";

    /// Cached, else the first in the loaded scenes; none when no "Managers" object carries one.
    static SceneChangeManager* Instance();

    /// The active scene's name.
    static std::string SceneName();
    const std::string& PreviousSceneName() const { return previousSceneName; }
    int NumberOfSceneChanges() const { return numberOfSceneChanges; }

    void LoadMainGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadArenaGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadRaidGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadGuildRaidGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadTowerGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadRuneDungeonGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadPurgatoryGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);
    void LoadArenaOfFallenAngelGame(bool forceRestart = false, bool forceIncrementNumberOfChanges = false);

    /// Loads "Map_" + the world index in two digits additively, unloading the map loaded before when it
    /// has another name. The caller waits on the handle.
    std::shared_ptr<engine::AsyncOperation> LoadMap(int worldIndex);
    /// "Map_" followed by the index in two digits ("Map_03"; "Map_-01" for -1).
    static std::string MapName(int worldIndex);

    const std::optional<std::string>& PreviousMapName() const { return previousMapName; }

    /// Set by the out-of-battle controller before some scene changes; nothing here reads it.
    bool ForceShowPromotion = false;

private:
    void LoadSingle(const std::string& name, bool forceRestart, bool forceIncrementNumberOfChanges);

    std::string previousSceneName;
    int numberOfSceneChanges = 0;
    std::optional<std::string> previousMapName;
};

} // namespace game
