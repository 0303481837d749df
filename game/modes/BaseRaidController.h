// What the raid and the guild raid share: the run's playing state, the scene's spawn points, the own
// hero and the ally heroes that mirror the other members of the room.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class HeroIdentity;

class BaseRaidController : public engine::Behaviour {
public:
    /// The run is under way, from the countdown to its end.
    bool isPlaying = false;
    /// The battle was started once; nothing starts it again.
    bool isPlayingBefore = false;
    std::vector<engine::Ref<engine::SceneObject>> spawnPositionList;
    engine::Ref<HeroIdentity> heroIdentity;
    /// One ally actor per slot; the slot count is the scene's.
    std::vector<engine::Ref<HeroIdentity>> allyHeroList;
    /// Backend ids of the members shown in the slots, in slot order.
    std::vector<std::string> allyHeroIdList;

    bool IsPlaying() const { return isPlaying; }
    const std::vector<engine::Ref<engine::SceneObject>>& SpawnPositionList() const { return spawnPositionList; }
    HeroIdentity* GetHeroIdentity() const { return heroIdentity.get(); }
    const std::vector<engine::Ref<HeroIdentity>>& AllyHeroList() const { return allyHeroList; }
    const std::vector<std::string>& AllyHeroIdList() const { return allyHeroIdList; }
};

} // namespace game
