// What the battle controllers that own monsters share (the stage hunt, the rune dungeon): the boss
// challenge's timers, the map's spawn points, the monster and hero actors, and the kill hook through
// which actors report a kill.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class BaseIdentity;
class HeroIdentity;
class MobIdentity;

class BaseMobController : public engine::Behaviour {
public:
    /// Which hunt a controller runs, fixed when it is made: the screens ask for the running one every
    /// frame, where a cast would climb the bases.
    enum class Hunt : uint8_t { Other, Stage, RuneDungeon };
    explicit BaseMobController(Hunt hunt = Hunt::Other) : hunt_(hunt) {}
    Hunt hunt() const { return hunt_; }

    /// The running monster controller: the last whose object came up.
    static BaseMobController* RunningInstance() { return _instance.get(); }

    bool IsShowingBoss = false;
    float bossCooldown = 30;
    float bossCooldownPassed = 0;
    float bossDuration = 15;
    float bossPassed = 0;
    std::vector<engine::Ref<engine::SceneObject>> spawnPositionList;
    std::vector<engine::Ref<MobIdentity>> mobIdentityList;
    engine::Ref<MobIdentity> bossIdentity;
    engine::Ref<HeroIdentity> heroIdentity;

    const std::vector<engine::Ref<engine::SceneObject>>& SpawnPositionList() const { return spawnPositionList; }
    const std::vector<engine::Ref<MobIdentity>>& MobIdentityList() const { return mobIdentityList; }
    MobIdentity* BossIdentity() const { return bossIdentity.get(); }
    HeroIdentity* GetHeroIdentity() const { return heroIdentity.get(); }
    bool IsPlaying() const { return isPlaying; }
    /// bossDuration stretched by the player's boss-time legendary relic.
    float BossDuration() const;

    /// A hit killed target; delayAfterKill is 0.9 over the attacker's attack speed.
    virtual void OnMonsterKill(BaseIdentity* target, float delayAfterKill);

    void Awake() override;
    void OnDestroy() override;

protected:
    bool isPlaying = false;

private:
    Hunt hunt_;
    static inline engine::Ref<BaseMobController> _instance;
};

} // namespace game
