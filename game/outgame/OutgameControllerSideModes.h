// The rune dungeon, purgatory and fallen-angel arena flows of the out-of-battle controller: each lobby
// opened with fresh data, a run started in its scene, its end reported after the return to the main
// scene, floors unlocked, runs swept, and the rewards the backend granted shown. A component beside
// OutgameController on its object, made on first use; the controller's overlay, alerts and sync are the
// ones it uses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/RewardListModel.h"

namespace game {

class OutgameController;
class UIPopupArenaOfFallenAngel;
class UIPopupBattleSweep;
class UIPopupPurgatory;
class UIPopupReceivedReward;
class UIPopupRuneDungeon;

class OutgameControllerSideModes : public engine::Behaviour {
public:
    /// The component beside the main scene's controller, made when missing; null in other scenes.
    static OutgameControllerSideModes* Instance();
    OutgameController& controller() const;
    /// Lets the report after login complete reach these three modes' ends.
    static void RegisterEndReports();

    // --- screens (set by the scene's builder)
    engine::Ref<UIPopupRuneDungeon> uiPopupRuneDungeon;
    engine::Ref<UIPopupPurgatory> uIPopupPurgatory;
    engine::Ref<UIPopupArenaOfFallenAngel> uiPopupArenaOfFallenAngel;
    engine::Ref<UIPopupReceivedReward> uiPopupReceivedReward;
    engine::Ref<UIPopupBattleSweep> uiPopupBattleSweep;

    /// The sweep dialog with the mode's text key, each run's price, the action given the count and the
    /// price icon (0 gems, 1 Michael's keys, 2 Uriel's keys).
    void ShowBattleSweepPopup(const std::string& descTextKey, std::vector<int32_t> ticketList,
                              std::function<void(int32_t)> action, int32_t ticketImgNum);

    // --- rune dungeon
    /// `afterOpen` runs once the lobby is open (what it shows goes over the lobby).
    void ShowRuneDungeonPopup(std::function<void()> afterOpen = {});
    void InitRuneDungeon(std::function<void()> onSuccess = {});
    void RefreshRuneDungeon(std::function<void()> onSuccess = {});
    /// The battle button: the floor kept in the preference and the inter-scene data, then the start.
    void OnRuneDungeonBattle(int32_t floor);
    void StartRuneDungeon(int32_t floor);
    void OnRuneDungeonStartFailure(const std::string& reason);
    void RuneDungeonEnd(bool didWin, int32_t floor, std::function<void()> onSuccess = {},
                        std::function<void()> onFailure = {});
    void CompleteRuneDungeonEnd(std::function<void()> afterOpen = {});
    void UnlockRuneDungeonFloor(int32_t floor);
    void SweepRuneDungeon(int32_t targetFloor, int32_t loopNumber);
    /// One reward per rune id, in order, count 1; then the dust when above 0.
    static std::vector<RewardModel> RuneRewardList(const std::vector<std::string>& runeIds, int32_t runeDust);

    // --- purgatory
    void ShowPurgatoryPopup(std::optional<std::vector<RewardModel>> rewardList = std::nullopt);
    void InitPurgatory(std::optional<std::vector<RewardModel>> rewardList);
    void PurgatoryStart();
    void PurgatoryEnd(bool didWin);
    void PurgatorySweep(int32_t sweepCount, std::function<void()> closeSweepPopup = {});
    /// The main screen's purgatory button: open switch and stage, then the lobby.
    void OnPurgatoryButtonClicked();
    static std::vector<RewardModel> PurgatoryRewardList(const std::vector<std::string>& ids,
                                                        const std::vector<BigInteger>& amounts);

    // --- fallen-angel arena
    void ShowArenaOfFallenAngelPopup(std::optional<std::vector<RewardModel>> rewardList = std::nullopt);
    void InitArenaOfFallenAngel(std::optional<std::vector<RewardModel>> rewardList);
    void ArenaOfFallenAngelStart();
    /// Takes its values by copy: they are cleared from the inter-scene data before the report is sent.
    void ArenaOfFallenAngelEnd(int32_t score, int32_t scoreRank, std::string damage, bool didQuit);
    void SweepArenaOfFallenAngel(int32_t clearCount);
    /// The main screen's fallen-angel button: open switch and stage, then the lobby.
    void OnArenaOfFallenAngelButtonClick();
    /// The main screen's rune dungeon button: open switch and stage, then the lobby.
    void OnRuneDungeonButtonClicked();
    /// "celestial_gem" for Michael, "sky_ember" for Uriel ("celestial_gem" for any other value).
    static RewardModel FallenAngelReward(int32_t fallenAngelType, int32_t count);

    /// The one-button stage alert: the world and stage before `needStageProgress`.
    static std::string NeedStageProgressText(int32_t needStageProgress, int32_t maxStageInWorld);
    /// A main-screen feature's switch, then its open stage: false, after "message_coming_soon" or the
    /// stage alert, when it is closed to the player.
    static bool FeatureOpen(bool isOpen, int32_t openStage);

private:
    void ShowLoading();
    void HideLoading();
    void ShowNetErrorAlert(int32_t code);
    void ShowReceivedReward(const std::vector<RewardModel>& rewards);
    /// The dungeon's data refreshed, then the lobby opened (open) or refreshed with the main screen.
    void RefreshRuneDungeonFor(bool open, std::function<void()> onSuccess);
    engine::Routine FadeThenLoad(void (*load)(), std::function<void()> beforeLoad);
};

} // namespace game
