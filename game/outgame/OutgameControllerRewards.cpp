// The reward flows the backend decides: the four daily calendars, growth support, the VIP exchange,
// the attendance event, and playtime with its rewards.
#include <cmath>

#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/model/HotTimeManager.h"
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/RewardSteps.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/UIPopupGrowthSupportPurchase.h"
#include "game/ui/reward/UIPopupNewDailyReward.h"
#include "game/ui/reward/UIPopupPlaytimeReward.h"
#include "game/ui/reward/UIPopupReceivedReward.h"

#include "services/StoreService.h"

namespace game {

using namespace rewardsteps;

namespace {

// The codes of the "message_etc" alerts, one per flow.
constexpr int kDailyOpenCode = 100;
constexpr int kDailyReloadCode = 101;
constexpr int kAttendanceInfoCode = 104;
constexpr int kGrowthFreeCode = 111;
constexpr int kGrowthPaidCode = 112;
constexpr int kDailyClaimCode = 113;
constexpr int kVipCode = 114;
constexpr int kAttendanceClaimCode = 115;

void NetErrorAlert(int32_t code) { ShowNetErrorAlert(code); }

// Keeps a raw type number inside dailyRewardPopups before it is used as an index. MAXCNT itself is
// out of range.
bool ValidType(int type) { return type >= 0 && type < static_cast<int>(DailyRewardType::MAXCNT); }

// Minutes since 1970 on the server clock, with their fraction.
double ServerMinutes() {
    // The ratio of 60 makes the unit minutes and the double keeps the fraction: 90 seconds after
    // the epoch gives 1.5. ShowPlaytimeRewardPopup relies on that fraction to measure a full
    // minute.
    return std::chrono::duration<double, std::ratio<60>>(Timer::NowUTC().time_since_epoch()).count();
}

} // namespace

void OutgameRewards::Awake() { instance_ = engine::Ref<OutgameRewards>(*this); }

void OutgameRewards::OnDestroy() {
    // Clears the shared reference only while it still points here, so destroying an older object
    // does not wipe out a newer one that has already registered in Awake.
    if (instance_.get() == this) instance_ = {};
}

// --- daily calendars -----------------------------------------------------------------------------

void OutgameRewards::ShowDailyRewardPopup(int type) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    // Raised only after the backend check, because the reply callbacks are what take the loading
    // overlay down again. An early return placed after this line would leave it up.
    ShowLoading();
    // The reply may arrive after this object is gone, so the callbacks hold a Ref and test get()
    // instead of capturing this.
    engine::Ref<OutgameRewards> self(*this);
    backend->GetDailyRewardInfo(
        static_cast<DailyRewardType>(type),
        [self, type] {
            HideLoading();
            OutgameRewards* live = self.get();
            if (!live) return;
            if (!ValidType(type)) {
                Debug::LogError(Format("{0}.{1}() Error -  NotOpenType : {2}", "OutgameController", "ShowDailyRewardPopup", type));
                return;
            }
            if (UIPopupNewDailyReward* popup = live->dailyRewardPopups[static_cast<size_t>(type)].get()) popup->OpenWithValues();
        },
        [] {
            HideLoading();
            AlertCode(kDailyOpenCode);
        });
}

// Reloads the calendar data without opening a popup; the next step is left to onSucces, which may
// be empty and is not called on failure.
void OutgameRewards::RefreshDailyRewardPopup(int type, std::function<void()> onSucces) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    backend->GetDailyRewardInfo(
        static_cast<DailyRewardType>(type),
        [onSucces] {
            HideLoading();
            if (onSucces) onSucces();
        },
        [] {
            HideLoading();
            AlertCode(kDailyReloadCode);
        });
}

void OutgameRewards::RequestDailyReward(int type) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    rewards::RequestDailyReward(
        *backend, static_cast<DailyRewardType>(type),
        [self, type](const DailyRewardModel& reward) {
            OutgameRewards* live = self.get();
            // The reply's item and count are repackaged as a RewardModel, with the count widened
            // to BigInteger, because ShowPopupReceivedReward takes a list of those.
            RewardModel received;
            received.ItemId = reward.ItemId;
            received.Count = BigInteger(reward.ItemCount);
            if (live) live->ShowPopupReceivedReward({received});
            HideLoading();
            // The calendar popup closes once the claim has succeeded. The else branch covers both
            // an out-of-range type and an object destroyed in the meantime, and RefreshMain runs
            // in either case.
            if (live && ValidType(type)) {
                if (UIPopupNewDailyReward* popup = live->dailyRewardPopups[static_cast<size_t>(type)].get()) popup->Close();
            } else {
                Debug::LogError(Format("{0}.{1}() Error -  NotRefreshType : {2}", "OutgameController", "RequestDailyReward", type));
            }
            RefreshMain();
        },
        [] {
            HideLoading();
            AlertCode(kDailyClaimCode);
        });
}

// --- growth support, VIP, attendance --------------------------------------------------------------

void OutgameRewards::ShowGrowthSupportPopup() {
    OutgameController* controller = Controller();
    if (!controller) return;
    // Two-second cooldown after the last player data sync, in whole seconds. With a sync at 100, a
    // call at 101 leaves 1 and shows the toast, while a call at 102 leaves 0 and goes on to sync.
    const int32_t left = controller->TimeSyncPlayerData + 2 - OutgameController::NetworkSeconds();
    if (left > 0) {
        controller->ShowToast(Format(UiText("network_cooldown"), left), true);
        return;
    }
    engine::Ref<OutgameRewards> self(*this);
    // The screen opens from the sync's callback, so it is not built before the sync reports back.
    controller->SyncPlayerData(true, "ShowGrowthSupportPopup", [self] {
        if (OutgameRewards* live = self.get(); live && live->openGrowthSupportScreen) live->openGrowthSupportScreen();
    });
}

std::string OutgameRewards::GrowthSupportRewardId(int32_t packageNumber, int32_t targetLevel) {
    // Single-digit levels get a leading zero: 5 becomes "05", 12 stays "12". A negative level is
    // written as it is. The id goes to the backend, so its shape must not change.
    const std::string level = targetLevel >= 0 && targetLevel < 10 ? "0" + std::to_string(targetLevel) : std::to_string(targetLevel);
    return Format("growth_support_{0:00}_{1}", packageNumber, level);
}

void OutgameRewards::RequestGrowthSupportPackageReward(int32_t packageNumber, int32_t targetLevel) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    const std::string rewardId = GrowthSupportRewardId(packageNumber, targetLevel);
    // Shared by the free and the paid request. It reopens the growth support screen after the
    // claim and raises the alert last, so that the message comes after the screen has been opened.
    auto success = [self = engine::Ref<OutgameRewards>(*this), targetLevel] {
        HideLoading();
        RefreshMain();
        if (OutgameRewards* live = self.get(); live && live->openGrowthSupportScreen) live->openGrowthSupportScreen();
        Alert(Format(UiText("message_growth_support_reward_success"), targetLevel));
    };
    // Package number 0 selects the free rewards, which have their own alert code and their own
    // request. That request takes no package number.
    const int code = packageNumber == 0 ? kGrowthFreeCode : kGrowthPaidCode;
    auto failure = [code] {
        HideLoading();
        AlertCode(code);
    };
    if (packageNumber == 0) rewards::RequestGrowthSupportFreeReward(*backend, rewardId, targetLevel, success, failure);
    else rewards::RequestGrowthSupportReward(*backend, rewardId, targetLevel, packageNumber, success, failure);
}

int32_t OutgameRewards::VipExchangeCount(int32_t vipPoint, int32_t requireVipTicket) {
    // Whole exchanges only: 7 points at 3 per exchange give 2, and the remainder is not counted. A
    // requirement of 0 gives 0 instead of dividing by zero, which makes RequestVIPReward stop
    // before asking.
    return requireVipTicket == 0 ? 0 : vipPoint / requireVipTicket;
}

void OutgameRewards::ShowGrowthSupportPurchasePopup(int32_t page, const std::string& packageId) {
    ServerNetworkManager* backend = Backend();
    const CatalogModel* catalog = backend ? backend->Catalog() : nullptr;
    UIPopupGrowthSupportPurchase* popup = uiPopupGrowthSupportPurchase.get();
    if (!catalog || !popup || !services::StoreRegistry::Store().IsAvailable()) return;
    for (const GrowthPackageModel& package : catalog->GrowthPackageList) {
        if (package.Id != packageId) continue;
        // The popup shows the amount of the first "gem" reward in the matching package. A package
        // without one opens nothing, and the search ends at the first matching id either way.
        for (const GrowthRewardModel& reward : package.GrowthRewardList)
            if (reward.ItemId == "gem")
                return popup->OpenWithValues(page, packageId, package.VIPReward, package.GemReward, reward.Amount,
                                             package.RealMoneyPrice);
        return;
    }
}

void OutgameRewards::RequestVIPReward(std::function<void()> onSucces) {
    ServerNetworkManager* backend = Backend();
    if (!backend || !backend->Inventory() || !backend->Setting()) return;
    const int32_t require = backend->Setting()->RequireVIPTicket;
    const int32_t count = VipExchangeCount(backend->Inventory()->VipPoint, require);
    if (count <= 0) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Both totals are multiplied in 64 bits, so a large point balance cannot overflow a 32-bit
    // product. With 3 points per exchange and a count of 2, the question names 6 points and twice
    // the gem reward.
    const std::string question = Format(UiText("message_vip_exchange_confirm"), int64_t{require} * count,
                                        int64_t{backend->Setting()->VIPRewardGem} * count);
    ui->ShowAlert(
        question,
        [onSucces] {
            // The backend is looked up again because the player may confirm much later. The count
            // from the question is not passed on; the request receives only the backend and the
            // callbacks.
            ServerNetworkManager* live = Backend();
            if (!live) return;
            ShowLoading();
            rewards::RequestVIPReward(
                *live,
                [onSucces] {
                    HideLoading();
                    outgame::RefreshTopbar();
                    if (onSucces) onSucces();
                },
                [] {
                    HideLoading();
                    AlertCode(kVipCode);
                });
        },
        [] {});
}

void OutgameRewards::ShowAttendancePopup() {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    rewards::RefreshAttendanceEventInfo(
        *backend,
        [self] {
            HideLoading();
            // RefreshMenuGroup is handed to the screen as its callback, while the failure path
            // below calls it directly.
            if (OutgameRewards* live = self.get(); live && live->openAttendanceScreen) live->openAttendanceScreen(RefreshMenuGroup);
        },
        [](const std::string& reason) {
            HideLoading();
            RefreshMenuGroup();
            // An expired event gets its own message; any other reason falls back to the numbered
            // alert.
            if (reason == "event_expired") {
                AlertKey("message_event_expired");
            } else {
                AlertCode(kAttendanceInfoCode);
            }
        });
}

void OutgameRewards::RequestAttendanceEventReward(int32_t selectedRewardIndex, std::function<void()> onSucces) {
    ServerNetworkManager* backend = Backend();
    // The index must lie inside the event's reward list: with 7 rewards, 0 to 6 pass and 7 is
    // refused. The sign is tested before the cast to an unsigned size.
    if (!backend || !backend->AttendanceEventInfo() || selectedRewardIndex < 0 ||
        static_cast<size_t>(selectedRewardIndex) >= backend->AttendanceEventInfo()->AttendanceEventRewardList.size())
        return;
    ShowLoading();
    rewards::RequestAttendanceEventReward(
        *backend, selectedRewardIndex,
        [onSucces] {
            HideLoading();
            RefreshMain();
            if (onSucces) onSucces();
        },
        [] {
            HideLoading();
            RefreshMenuGroup();
            AlertCode(kAttendanceClaimCode);
        });
}

// --- playtime -------------------------------------------------------------------------------------

bool OutgameRewards::PlaytimeRewardDue() {
    // Missing playtime data or a missing reward list counts as nothing due. LocalPlaytimeRoutine
    // asks this on each normal pass to drive the red dot.
    ServerNetworkManager* backend = Backend();
    if (!backend || !backend->DailyPlaytime() || !backend->PlaytimeRewardList()) return false;
    return backend->DailyPlaytime()->IsNextRewardDue(*backend->PlaytimeRewardList());
}

void OutgameRewards::RefreshLocalPlaytime() {
    if (localPlaytimeRunning_) return;
    // Set before the coroutine starts, because the routine clears the flag itself when it ends
    // early. Setting it afterwards could leave it true with nothing running. The flag also keeps a
    // second call from starting a second loop.
    localPlaytimeRunning_ = true;
    _refreshLocalPlaytimeCoroutine = StartCoroutine(LocalPlaytimeRoutine());
}

void OutgameRewards::StopLocalPlaytime() {
    if (!localPlaytimeRunning_) return;
    StopCoroutine(_refreshLocalPlaytimeCoroutine);
    _refreshLocalPlaytimeCoroutine = {};
    // A stopped coroutine does not reach its own last line, so the flag has to be cleared here, or
    // RefreshLocalPlaytime would refuse to start again.
    localPlaytimeRunning_ = false;
}

void OutgameRewards::RefreshServerPlaytime() { StartCoroutine(ServerPlaytimeRoutine()); }

// Advances PlaytimeSecond between backend refreshes and restarts the count when the UTC day
// changes. It ends when the backend or its playtime data disappears.
engine::Routine OutgameRewards::LocalPlaytimeRoutine() {
    ServerNetworkManager* backend = Backend();
    if (!backend || !backend->DailyPlaytime()) {
        localPlaytimeRunning_ = false;
        co_return;
    }
    UtcTime origin = backend->StartGameTime;
    bool skipDayTest = false;
    while (true) {
        // Fetched anew on each pass, since either may have gone during the wait. For the same
        // reason the playtime reference below must not be used after a co_await.
        backend = Backend();
        if (!backend || !backend->DailyPlaytime()) break;
        const UtcTime now = Timer::NowUTC();
        DailyPlaytimeInfo& playtime = *backend->dailyPlaytimeInfo;
        const auto lastDay = datetext::ParseDate(playtime.LastTimeDay);
        // A stored day that is missing or cannot be parsed counts as a new day, as does one that
        // lies at least a day back.
        if (!skipDayTest && (!lastDay || datetext::DateOf(now) - *lastDay >= std::chrono::days{1})) {
            // A new UTC day: the count starts again from now, and the backend is told.
            backend->StartGameTime = now;
            origin = now;
            playtime.PlaytimeSecond = 0;
            backend->BasePlayTimeSeceond = 0;
            playtime.LastTimeDay = rewards::TodayOnServerClock();
            RefreshDailyPlaytime({}, {});
            if (auto* missions = EventDailyMissionController::Instance()) missions->ResetMissionProgressData();
            if (HotTimeManager* hotTime = HotTimeManager::Instance()) hotTime->ResetHotTimeDropLimit();
            // Holds the loop until the reward position reads 0, so the red dot is not judged on
            // yesterday's position. It also wakes when the data is gone, and the loop head then
            // breaks.
            co_await engine::WaitUntil([] {
                ServerNetworkManager* b = Backend();
                return !b || !b->DailyPlaytime() || b->DailyPlaytime()->Position == 0;
            });
            // Lets the next pass skip the day test once, so the loop gets past the reset instead
            // of possibly repeating it at once. The test returns on the pass after that.
            skipDayTest = true;
            continue;
        }
        skipDayTest = false;
        const double elapsed = std::chrono::duration<double>(now - origin).count();
        // Writes only when a further whole second has passed, so the count never steps back. With
        // a base of 100 and a count of 130, 30.4 elapsed seconds change nothing, while 31.2 give
        // 131.
        if (elapsed >= playtime.PlaytimeSecond - backend->BasePlayTimeSeceond + 1)
            playtime.PlaytimeSecond = backend->BasePlayTimeSeceond + static_cast<int32_t>(std::floor(elapsed));
        const bool due = PlaytimeRewardDue();
        // The menu is refreshed only when the due state flips, not on each half-second pass.
        if (due != isPlaytimeReddotActive) {
            isPlaytimeReddotActive = due;
            RefreshMenuGroup();
        }
        co_await engine::WaitForSeconds(0.5f);
    }
    localPlaytimeRunning_ = false;
}

engine::Routine OutgameRewards::ServerPlaytimeRoutine() {
    while (true) {
        // The first request goes out at once, then one every five minutes. Failures show an alert
        // here, unlike the day-change refresh in LocalPlaytimeRoutine, which passes empty
        // callbacks.
        RefreshDailyPlaytime({}, NetErrorAlert);
        co_await engine::WaitForSeconds(300);
    }
}

// Both callbacks may be empty. Whatever the caller passes, a failure first stops a running arena
// series and closes the playtime popup if it is showing, and only then reports the code.
void OutgameRewards::RefreshDailyPlaytime(std::function<void()> onSuccess, std::function<void(int32_t)> onFailure) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    engine::Ref<OutgameRewards> self(*this);
    rewards::RefreshDailyPlaytime(
        *backend,
        [onSuccess] {
            if (onSuccess) onSuccess();
        },
        [self, onFailure](int32_t code) {
            StopRunningArenaSeries();
            if (OutgameRewards* live = self.get())
                if (UIPopupPlaytimeReward* popup = live->uIPopupPlaytimeReward.get(); popup && popup->gameObject().activeSelf())
                    popup->Close();
            if (onFailure) onFailure(code);
        });
}

void OutgameRewards::ShowPlaytimeRewardPopup() {
    const double minutes = ServerMinutes();
    auto open = [self = engine::Ref<OutgameRewards>(*this)] {
        if (OutgameRewards* live = self.get())
            if (UIPopupPlaytimeReward* popup = live->uIPopupPlaytimeReward.get()) popup->Open();
    };
    // Within a minute of the last successful refresh made here, the popup opens on the data
    // already held. After a refresh at minute 1000.0, a call at 1000.6 opens directly and one at
    // 1001.0 asks the backend.
    if (minutes - lastPlaytimeUpdateMinute < 1) {
        open();
        return;
    }
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    RefreshDailyPlaytime(
        [self, minutes, open] {
            HideLoading();
            // Stores the time the request was made, not when the reply came. A failure leaves the
            // old value, so the next call asks again.
            if (OutgameRewards* live = self.get()) live->lastPlaytimeUpdateMinute = minutes;
            open();
        },
        [](int32_t code) {
            HideLoading();
            NetErrorAlert(code);
        });
}

void OutgameRewards::ReceivePlaytimeReward(const std::vector<int32_t>& rewardIndexes) {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    rewards::ReceivePlaytimeReward(
        *backend, rewardIndexes,
        [] {
            HideLoading();
            Debug::Log("Success ReceivePlaytimeReward");
            // The claim reply is followed by a player data sync and a refresh of the main view;
            // the thank-you toast comes last.
            if (OutgameController* c = Controller()) c->SyncPlayerData(true, "ReceivePlaytimeReward");
            RefreshMain();
            if (OutgameController* c = Controller()) c->ShowToast(UiText("stay_reward_thanks"), true);
        },
        [self](int32_t code) {
            HideLoading();
            if (OutgameRewards* live = self.get())
                if (UIPopupPlaytimeReward* popup = live->uIPopupPlaytimeReward.get(); popup && popup->gameObject().activeSelf())
                    popup->Close();
            Debug::Log("Failure ReceivePlaytimeReward");
            NetErrorAlert(code);
        });
}

// --- login completion and the received rewards -------------------------------------------------------

void OutgameRewards::OnLogInComplete(bool wasAlreadyLoggedIn) {
    RefreshFreeGemDailyLeftLimitBackground();
    OutgameMail::RefreshNoticeBackground();
    // the zone offset, and the hot-time drops the sign-in's sync carried paid into the balances
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) rewards::UpdateLocTimeValAndHotTimeDrops(*live);
    // Only the supply box check depends on this being a new sign-in. RefreshLocalPlaytime may be
    // called again at any time, since it returns while its loop is running.
    if (!wasAlreadyLoggedIn) CheckSupplyBox();
    RefreshLocalPlaytime();
    RefreshServerPlaytime();
}

void OutgameRewards::ShowPopupReceivedReward(const std::vector<RewardModel>& rewards) {
    // Display only: nothing is granted here, and without a popup the list is simply not shown.
    if (UIPopupReceivedReward* popup = uiPopupReceivedReward.get()) popup->OpenWithValues(rewards);
}

} // namespace game
