// The arena screen: the player's season, entries, tickets with the countdown to the next one, best rank
// and today's results; the weekly and the daily leaderboard behind a toggle; the purchase of more
// entries; the rules and rewards; one battle or a continuous series. A day that changed since the
// screen opened reopens it with fresh data instead of starting a battle.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/ArenaRecords.h"
#include "game/model/LeaderboardRow.h"
#include "game/shell/Timer.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

/// One leaderboard row: "#" and the place, the name under its title, the score.
class ListItemArenaRank : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> rankText, nameText, scoreText;
    void UpdateEntity(const std::string& name, const std::string& titleNaming, int32_t rank, int32_t score);
};

enum class LeaderboardType { Week = 0, Daily = 1 };
enum class BUYTICKETTYPE { NONE = 0, NOT_ARENA = 1, OVER_BUYCOUNT = 2, CAN_BUY = 3 };

class UIPopupArena : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Toggle> _firstToggle, weekToggle, dailyToggle;
    LeaderboardType _leaderboardType = LeaderboardType::Week;
    Ref<engine::ui::Text> currentScoreAndPositionText, leftCountText, leftTimeInfoText, weeklyRewardTierText,
        currentStarText, leftStarText, _ticketBuyButton_text, _ticketBuyButton_GemCount, _todayBattleInfoText, _myBestRankText;
    Ref<engine::ui::Button> battleButton, battleContinuingButton, _ticketBuyButton;
    Ref<engine::ui::RectTransform> rankListParentTransform;
    std::function<ListItemArenaRank&(engine::SceneObject& parent)> rankRowTemplate;
    UtcTime uiOpenTime{};

    void Open() override;
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();
    void FocusItems();

    /// The single-battle button passes false, the series button true.
    void OnBattleButtleClicked(bool isContinuBattle);
    void OnArenaTicketBuy();
    void OnInfoButtonClicked();
    void OnLeaderboardToggleChange(engine::ui::Toggle& toggle);

    BUYTICKETTYPE GetBuyTicketType() const;
    void RefreshTicketTime();
    void SetBattleButton_Interactable(const IN_GetArenaRewardResult& info);
    void SetBattleStartButtonText(bool isMaxEnterCount, const IN_GetArenaRewardResult& info);
    bool battleButton_Interactable() const;
    void battleButton_Interactable(bool interactable);

    static BUYTICKETTYPE GetBuyTicketType(const ArenaPlayingInfo& info, const Arena_Data& data);
    static std::string GetRewardText(const std::vector<Arena_Data::CSeasonReward>& tiers);
    static std::string GetPlayLimitText();
    /// The entries used and their cap in the arena type's count.
    static int32_t EntriesUsed(const ArenaPlayingInfo& info);
    static int32_t EntryCap(const ArenaPlayingInfo& info, const Arena_Data& data);

private:
    const std::optional<LeaderboardRow>& _myLeaderboardInfo() const;
    const std::vector<LeaderboardRow>& _leaderboardInfo() const;
    engine::Routine TicketRoutine();
    engine::RoutineHandle ticketRoutine_;
};

} // namespace game
