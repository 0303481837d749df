// The tower screen: every floor with its players against its places; the player's stay (floor, time
// left, what it gathered and the hourly rates, or the finished stay's rewards to claim); the deploy and
// challenge buttons, each replaced by its cooldown button while its countdown runs; the battle log; and
// the abort, refresh and rules buttons. Requests are refused for two seconds after a tower step went
// through. Closing it stamps the close for the red dot.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemTowerFloor;

/// One entry of the battle log: how long ago, the other player (when there is one), the result and the
/// floor change.
class ListItemTowerBattleData : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> timeText, nameText, battleResultText, floorChangeInfoText;
    void UpdateEntity(int32_t timeStamp, const std::string& memberName, int32_t floorNumber, bool isWin, bool isDefence);
    /// Whole hours between a log time (minutes since the epoch) and now, rounded half to even.
    static int64_t HoursAgo(int32_t timeStamp, int64_t nowMinutes);
};

class UIPopupTower : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> towerTitle, floorText, timeText;
    Ref<engine::SceneObject> nonDeployedCover, inProgressInfo, completeInfo;
    Ref<engine::ui::Button> deployButton, deployCoolDownButton, challengeButton, challengeCoolDownButton;
    Ref<engine::ui::Text> deployCoolDownButtonText, challengeCoolDownButtonText, floorChallengeText;
    Ref<engine::ui::Text> inProgressRewardInfoText, rewardRateText, inProgressRewardFeatherInfoText, rewardRateFeatherText,
        inProgressRewardLatentAbilityStoneInfoText, rewardRateLatentAbilityStoneText, completeRewardInfoText;
    Ref<engine::ui::Button> abortButton, receiveRewardButton, refreshButton;
    /// One row per floor, the top floor first; the list's foot shows floor 1 until it scrolls.
    Ref<engine::ui::RectTransform> towerFloorParent;
    std::function<ListItemTowerFloor&(engine::SceneObject& parent)> towerFloorTemplate;
    /// The extra scroll on the top floor.
    float maxItemOffset = 0;
    /// The floor the list scrolls to: the player's own, at least 1.
    int32_t floorIndex = 1;
    Ref<engine::ui::RectTransform> listItemTowerBattleDataParentTransform;
    std::function<ListItemTowerBattleData&(engine::SceneObject& parent, bool named)> battleDataTemplate;
    bool needUpdateDeployCoolDown = false, needUpdateBattleCoolDown = false;
    float towerDeployCooldownLeft = 0, towerBattleCooldownLeft = 0;
    float deployCoolDownPassed = 0, battleCoolDownPassed = 0;
    double lastClickTimeStampMilliseconds = 0;

    void Refresh() override;
    /// Rebuilds the floor rows from the backend client's floors and scrolls to the player's floor.
    void RefreshFloors();
    void RefreshBattelLog();
    void OnDeployButtonClicked();
    void OnAbortButtonClicked();
    void OnReceiveRewardButtonClicked();
    void OnChallengeButtonClicked();
    void OnRefreshButtonClicked();
    void OnInfoButtonClicked();
    void Close() override;
    /// The shop's close over the lobby: the right-top menu stays hidden for it.
    void CloseWithOutShowRightTopContent();

protected:
    void Update() override;

private:
    /// True, with the cooldown toast, while the last tower step is under two seconds old.
    bool InCooldown() const;
    void UpdateDeployCoolDown(float delta);
    void UpdateBattleCoolDown(float delta);
    std::string DeployCoolDownText(int64_t seconds) const;
    /// The close's minute for the main screen's tower red dot.
    void StampClose();
};

} // namespace game
