// What the raid and the guild raid share: the run's playing state, the scene's spawn points, the own
// hero and the ally heroes that mirror the other members of the room, the scene's shared screens, the
// touch intents, the movement input, the allies built from the room's roster, the fixed steps of the
// battle routine and the early leave.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/chat/ChatManager.h"
#include "game/raid/RaidRoomMirror.h"
#include "game/shell/BigInteger.h"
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

    // --- the room's mirroring and the run's shared stretches, for either score type
    /// Before the start: the roster is not empty and no longer holds the room's host.
    static bool HostGone();
    /// Adds a fixed step to the position timer; the own position goes out when it is due.
    template <class Score> void SyncPositionStep(RaidRoomMirror<Score>& room) {
        if (auto position = OwnPosition(); position && room.PositionDue(kFixedStep, *position)) SendPosition(*position);
    }
    /// The position log read back when it changed.
    template <class Score> static void ReadPositionLog(RaidRoomMirror<Score>& room) {
        if (const ChatManager* chat = ChatManager::Instance()) room.ReadPositions(*chat, OwnPlayerId());
    }
    /// Adds a fixed step to the score timer; the own score goes out when it is due (never a 0).
    template <class Score> static void SyncScoreStep(RaidRoomMirror<Score>& room, const Score& own) {
        if (room.ScoreDue(kFixedStep, own)) SendScore(BigInteger(own));
    }
    /// The score log read back when it changed: then team is the others' sum and the result true.
    template <class Score> static bool ReadScoreLog(RaidRoomMirror<Score>& room, const Score& own, Score& team) {
        const ChatManager* chat = ChatManager::Instance();
        if (!chat || !room.ReadScores(*chat, OwnPlayerId(), own)) return false;
        team = room.Team;
        return true;
    }
    /// A battle step's allies: one far from its member's place walks there, else one whose member's
    /// board score is not 0 swings at the boss.
    template <class Score> void StepAllies(const RaidRoomMirror<Score>& room) {
        StepAllies(room.Positions, [&room](const std::string& id) {
            auto it = room.ScoreBoard.find(id);
            return it != room.ScoreBoard.end() && it->second != Score{};
        });
    }
    /// The countdown's toasts, "... 3" to "... 1" a second apart; the fixed steps count from its end.
    engine::Routine Countdown();
    /// After the run: frame by frame while the own hero still attacks, then every damage over time stops
    /// and the own final score goes out.
    engine::Routine FinishLastAttack(BigInteger finalScore);

private:
    std::optional<engine::Vector3> OwnPosition() const;
    static void SendPosition(engine::Vector3 position);
    static void SendScore(const BigInteger& score);
    float fixedAccumulated = 0;
};

} // namespace game
