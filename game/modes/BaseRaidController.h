// What the raid and the guild raid share: the run's playing state, the scene's spawn points, the own
// hero and the ally heroes that mirror the other members of the room, the scene's shared screens, the
// touch intents, the movement input, the allies built from the room's roster, the fixed steps of the
// battle routine and the early leave.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/shell/OrderedMap.h"

namespace engine {
class PostEffectVolume;
class SceneObject;
} // namespace engine

namespace game {

class HeroIdentity;
class UIPopupChat;
class UIPopupToast;
class UIViewFade;
class UIViewFloatingHUD;

class BaseRaidController : public engine::Behaviour {
public:
    /// The physics step the battle routine runs on.
    static constexpr float kFixedStep = 0.02f;
    /// Seconds of the fade before the main scene comes back.
    static constexpr float kFade = 0.75f;

    /// The run is under way, from the countdown to its end.
    bool isPlaying = false;
    /// The battle was started once; nothing starts it again.
    bool isPlayingBefore = false;
    /// The scene is being left early.
    bool isQuiting = false;
    std::vector<engine::Ref<engine::SceneObject>> spawnPositionList;
    engine::Ref<HeroIdentity> heroIdentity;
    /// One ally actor per slot; the slot count is the scene's.
    std::vector<engine::Ref<HeroIdentity>> allyHeroList;
    /// Backend ids of the members shown in the slots, in slot order.
    std::vector<std::string> allyHeroIdList;

    // the scene's shared screens (set by the scene's builder)
    engine::Ref<UIViewFloatingHUD> uiViewFloatingHUD;
    engine::Ref<UIViewFade> uiViewFade;
    engine::Ref<UIPopupChat> uiPopupChat;
    engine::Ref<UIPopupToast> uiPopupToast;
    engine::Ref<engine::PostEffectVolume> postEffectVolume;

    /// Movement input: the keys' or joystick's direction, and the seconds since the last movement step.
    engine::Vector3 inputDirection{};
    float passed = 0;

    bool IsPlaying() const { return isPlaying; }
    const std::vector<engine::Ref<engine::SceneObject>>& SpawnPositionList() const { return spawnPositionList; }
    HeroIdentity* GetHeroIdentity() const { return heroIdentity.get(); }
    const std::vector<engine::Ref<HeroIdentity>>& AllyHeroList() const { return allyHeroList; }
    const std::vector<std::string>& AllyHeroIdList() const { return allyHeroIdList; }
    engine::Vector3 InputDirection() const { return inputDirection; }

    // --- the touch intents; the raids act on the move intent only
    void ReadyForAttack();
    void ReadyForSkill(int skillIndex);
    void ReadyForMove(engine::Vector3 targetPosition);
    /// A move intent to where the own hero stands.
    void StopMove();

    /// The player's backend id (the room's members are known by theirs).
    static std::string OwnPlayerId();

protected:
    /// Name bars over the own hero (with the player's nickname) and over every ally slot.
    void AddNameBars();
    /// The own hero bound to this controller and reset from the player's inventory at a raid spawn
    /// point, with the raid or the guild-raid flag.
    void ResetOwnHero(bool forGuildRaid);
    /// Fills the ally slots from the room's roster in roster order, at most cap entries of it, the own
    /// entry skipped: each shown, bound, reset as another's hero with the member's looks and the raid
    /// flag, its name bar naming the member; the slots left over hidden with empty name bars.
    void BuildAllyHeroes(std::size_t cap);
    /// Each ally whose member has a known position other than the origin goes there: at once, or walking.
    void PlaceAllies(const OrderedMap<std::string, engine::Vector3>& positions, bool immediately);
    /// A battle step's allies: one whose member's position is more than 3 units away walks there, else
    /// one whose member scores plays a damage-free attack toward the boss.
    void StepAllies(const OrderedMap<std::string, engine::Vector3>& positions,
                    const std::function<bool(const std::string& id)>& scores);
    /// The move intent, when the own hero is not attacking: it walks there and the intent is cleared.
    void CheckMove();
    /// The own hero, neither attacking nor running, attacks the boss at the origin.
    void CheckAutoBehavior();
    /// Every frame: the keys or the joystick walk the own hero in the camera's frame, a step every 0.15 s
    /// while it does not attack.
    void MovementInput();
    /// The number of physics steps due this frame (the scaled time passed, in whole fixed steps).
    int FixedStepsDue();
    /// The back key before the battle: closes an open alert, else asks to leave (ask); nothing while
    /// the loading or fade canvas shows.
    void BackKeyBeforeBattle(const std::function<void()>& ask);
    /// Leaving before the start: fade out, then the dodge flags (byHost: the host had gone) and the main
    /// scene. beforeFlags runs just before the flags are set.
    engine::Routine LeaveRoutine(bool byHost, std::function<void()> beforeFlags = {});

private:
    float fixedAccumulated = 0;
};

} // namespace game
