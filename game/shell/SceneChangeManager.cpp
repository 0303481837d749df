/*
 * Loads whole scenes and stage maps by two separate paths. The mode methods only pick a name for
 * LoadSingle, which decides whether to load, counts the change and notes the scene being left.
 * LoadMap tracks its own last map in previousMapName, which a request for the main scene clears.
 */
#include "game/shell/SceneChangeManager.h"

#include <cstdlib>

#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"

namespace game {

SceneChangeManager* SceneChangeManager::Instance() { return SceneInstance<SceneChangeManager>::Instance(); }

std::string SceneChangeManager::SceneName() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // With no active scene the name is empty, which differs from every scene name above, so
    // LoadSingle goes ahead.
    return active ? active->name() : std::string();
}

void SceneChangeManager::LoadSingle(const std::string& name, bool forceRestart, bool forceIncrementNumberOfChanges) {
    std::string active = SceneName();
    if (active != name || forceRestart) {
        // An ordinary change counts; a forced one counts only with the second flag, even when the
        // scene differs. LoadArenaGame(true, false) from MainGame loads the arena and leaves the
        // counter alone.
        if (!forceRestart || forceIncrementNumberOfChanges) ++numberOfSceneChanges;
        previousSceneName = active;
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
        Debug::LogStack("LoadScene [" + name + "]");
    }
    // the map scene goes with the main scene
    if (name == MainGame) previousMapName.reset();
}

void SceneChangeManager::LoadMainGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(MainGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadArenaGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(ArenaGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadRaidGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(RaidGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadGuildRaidGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(GuildRaidGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadTowerGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(TowerGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadRuneDungeonGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(RuneDungeonGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadPurgatoryGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(PurgatoryGame, forceRestart, forceIncrement);
}
void SceneChangeManager::LoadArenaOfFallenAngelGame(bool forceRestart, bool forceIncrement) {
    LoadSingle(ArenaOfFallenAngelGame, forceRestart, forceIncrement);
}

std::string SceneChangeManager::MapName(int worldIndex) {
    // Widened before abs because the lowest int has no positive counterpart in int. The sign is
    // put back after padding: -1 gives "1", then "01", then "Map_-01", while 120 stays "Map_120".
    std::string digits = std::to_string(std::abs(static_cast<long long>(worldIndex)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string("Map_") + (worldIndex < 0 ? "-" : "") + digits;
}

std::shared_ptr<engine::AsyncOperation> SceneChangeManager::LoadMap(int worldIndex) {
    std::string name = MapName(worldIndex);
    // The first call has no earlier map to unload. Only the load's handle is returned, so the
    // caller does not wait for the unload.
    if (previousMapName && *previousMapName != name) engine::SceneManager::UnloadSceneAsync(*previousMapName);
    auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    previousMapName = name;
    Debug::LogStack("LoadMap [mapName]");
    return op;
}

} // namespace game
