// The out-of-battle controller's reward flows: the daily calendars, growth support, the VIP exchange,
// the attendance event, playtime and its rewards, the rewarded adverts (buffs, free gems) and the supply
// box. It lives on the controller's object beside OutgameController and uses its overlay, toasts, sync
// and popup stack; the screens call it. Each request flow shows the loading overlay, calls one request of
// the backend client and, on the answer, hides the overlay, refreshes the screens and shows the outcome
// or an alert ("message_etc" with the flow's code).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/BuffManager.h"
#include "game/model/RewardListModel.h"
#include "game/shell/BigInteger.h"
#include "game/shell/InterstitialRewardedManager.h"

namespace game {

class UIPopupGrowthSupportPurchase;
class UIPopupNewDailyReward;
class UIPopupPlaytimeReward;
class UIPopupReceivedReward;
class UIPopupRestReward;

class OutgameRewards : public engine::Behaviour {
public:
    /// The flows of the main scene, or null elsewhere.
    static OutgameRewards* Instance() { return instance_.get(); }

    // --- screens (set by the scene's builder); the calendars by kind (daily, new user, special, newbie)
    std::array<engine::Ref<UIPopupNewDailyReward>, 4> dailyRewardPopups;
    engine::Ref<UIPopupPlaytimeReward> uIPopupPlaytimeReward;
    engine::Ref<UIPopupRestReward> uiPopupRestReward;
    engine::Ref<UIPopupReceivedReward> uiPopupReceivedReward;
    /// Opens the growth-support and attendance screens once the flows' data are in; empty while those
    /// screens are not part of the scene.
    std::function<void()> openGrowthSupportScreen;
    std::function<void(std::function<void()> onClose)> openAttendanceScreen;

    // --- the daily calendars (type 0 to 3)
    void ShowDailyRewardPopup(int type);
    void RefreshDailyRewardPopup(int type, std::function<void()> onSucces);
    void RequestDailyReward(int type);

    // --- growth support, VIP, attendance
    void ShowGrowthSupportPopup();
    void RequestGrowthSupportPackageReward(int32_t packageNumber, int32_t targetLevel);
    /// "growth_support_" + the package in two digits + "_" + the level in at least two digits.
    static std::string GrowthSupportRewardId(int32_t packageNumber, int32_t targetLevel);
    /// The summary of a growth package before its purchase; nothing without the package or its "gem"
    /// reward.
    void ShowGrowthSupportPurchasePopup(int32_t page, const std::string& packageId);
    engine::Ref<UIPopupGrowthSupportPurchase> uiPopupGrowthSupportPurchase;
    void RequestVIPReward(std::function<void()> onSucces);
    /// Whole exchanges the points pay for; 0 when an exchange needs no points.
    static int32_t VipExchangeCount(int32_t vipPoint, int32_t requireVipTicket);
    void ShowAttendancePopup();
    void RequestAttendanceEventReward(int32_t selectedRewardIndex, std::function<void()> onSucces);

    // --- playtime
    /// The half-second count of today's playtime (once: a running routine is kept).
    void RefreshLocalPlaytime();
    /// Stops the local playtime count while the game is away (paused).
    void StopLocalPlaytime();
    /// The 5-minute report of the count.
    void RefreshServerPlaytime();
    void RefreshDailyPlaytime(std::function<void()> onSuccess, std::function<void(int32_t)> onFailure);
    void ShowPlaytimeRewardPopup();
    void ReceivePlaytimeReward(const std::vector<int32_t>& rewardIndexes);
    /// Whether the next playtime reward is reached and not claimed.
    static bool PlaytimeRewardDue();
    bool isPlaytimeReddotActive = false;
    /// Minutes since 1970 on the server clock of the last refresh made to open the playtime screen.
    double lastPlaytimeUpdateMinute = 0;

    // --- rewarded adverts
    void ShowBuffAdsPopup(BuffType buffType);
    void ShowBuffAds(BuffType buffType);
    void ShowBuffAdsComplete(ShowResult showResult, BuffType buffType);
    void ShowBuffAds_Finish(BuffType buffType);
    void ShowFreeGemPopup();
    void ShowFreeGemAds();
    void OnShowFreeGemAds(ShowResult showResult);
    void ReceiveFreeGem();
    void OnReceiveFreeGem(int32_t gemCount);
    void RefreshFreeGemDailyLeftLimitBackground();

    // --- the supply box
    /// Asks the backend's minutes since the last collection and pays the box (login completion).
    void CheckSupplyBox();
    void GetTrebleSupplyBox();
    void ShowDoubleSupplyBoxAdsComplete(ShowResult showResult);
    /// The gold of the box: income per hour x minutes / 60, three times for a basic-package owner.
    static BigInteger SupplyBoxGold(const BigInteger& incomePerHour, int32_t minutes, bool owsBasicPackage);
    /// The minutes paid: the backend's, never more than the device saw since its record's time stamp.
    static int32_t SupplyBoxMinutes(int32_t minsPassed, int64_t recordTimeStamp, int64_t deviceNowSeconds);
    /// The gold of the last box, before any advert bonus.
    BigInteger receiveGold;

    /// The login completion's part: the supply box (unless already signed in), the free gems left, the
    /// two playtime routines.
    void OnLogInComplete(bool wasAlreadyLoggedIn);

    /// The received-reward popup with these rewards.
    void ShowPopupReceivedReward(const std::vector<RewardModel>& rewards);

    /// The device's wall clock in Unix seconds (the supply box compares it); a test puts in its own.
    static inline std::function<int64_t()> deviceSeconds;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowAds(const std::string& eventType, std::function<void(ShowResult)> onComplete);
    static void ShowAdFailure(ShowResult showResult);
    engine::Routine LocalPlaytimeRoutine();
    engine::Routine ServerPlaytimeRoutine();
    engine::Routine BuffSyncRoutine(BuffType buffType);
    bool localPlaytimeRunning_ = false;
    engine::RoutineHandle _refreshLocalPlaytimeCoroutine;
    engine::RoutineHandle buffSyncCoroutine;
    static inline engine::Ref<OutgameRewards> instance_;
};

} // namespace game
