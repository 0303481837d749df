// The rewards paid for a watched advert (a timed buff, the free gems, the supply box's bonus) and the
// supply box itself: the gold of the time away, the minutes by the backend's clock.
#include <chrono>

#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/RewardSteps.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/UIPopupRestReward.h"

namespace game {

using namespace rewardsteps;

namespace {

// Shown through AlertCode when the request for the remaining free gems fails. A limit that is
// merely used up has its own text key instead.
constexpr int kFreeGemLimitCode = 108;
constexpr const char* kBasicPackage = "bundle_package_basic_01";

// Looks for this one id among the purchased basic packages, so owning a different basic package
// does not count here. The supply box is more generous: there a non-empty list is enough to triple
// the gold.
bool OwnsFirstBasicPackage(const ServerNetworkManager& backend) {
    for (const std::string& id : backend.PurchasedBasicPackageList())
        if (id == kBasicPackage) return true;
    return false;
}

// The rewarded-advert achievement's count, 0 without the record.
int32_t AdAchievementCount(UserModel& user) {
    AchievementModel* record = lookup::FindById(user.AchievementInfo, "achievement_12");
    return record ? record->Count : 0;
}

// Whole seconds since the epoch, from the deviceSeconds hook when one is set and otherwise from
// the system clock. That clock can be moved backwards, which is why the users of this value clamp
// a negative difference to 0.
int64_t DeviceNowSeconds() {
    if (OutgameRewards::deviceSeconds) return OutgameRewards::deviceSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

// --- the advert step ----------------------------------------------------------------------------

void OutgameRewards::ShowAds(const std::string& eventType, std::function<void(ShowResult)> onComplete) {
    if (OutgameController* c = Controller()) c->refocusLimit = -1;
    // The overlay is still up when this method returns, also after the immediate failures below.
    // Lowering it is the job of the completion callback, so a new caller must hide it on every
    // result.
    ShowLoading();
    // The PC-store edition offers no adverts: its ads manager never answers, so the player is told at
    // once instead of waiting under the overlay.
    if (ApplicationEx::platform() == APP_PLATFORM::Windows) {
        if (onComplete) onComplete(ShowResult::Failed);
        return;
    }
    // Without an ads manager the request fails at once, so the caller still gets its one answer
    // and can lower the overlay.
    InterstitialRewardedManager* ads = InterstitialRewardedManager::Instance();
    if (!ads) {
        if (onComplete) onComplete(ShowResult::Failed);
        return;
    }
    ads->Init();
    // The callback is moved into the ads manager here, so onComplete must not be used after this
    // call.
    ads->ShowAds(eventType, std::move(onComplete));
}

// Only Skipped gets the cancel text; every other result is told as no advert being available.
// Callers branch on Finished first, so a paid advert does not come through here.
void OutgameRewards::ShowAdFailure(ShowResult showResult) {
    HideLoading();
    if (OutgameController* c = Controller())
        c->ShowToast(UiText(showResult == ShowResult::Skipped ? "message_no_ad_cancel" : "message_no_ad_avail"));
}

// --- buffs ---------------------------------------------------------------------------------------

void OutgameRewards::ShowBuffAdsPopup(BuffType buffType) {
    OutgameController* controller = Controller();
    if (!controller) return;
    const char* text = buffType == BuffType::ATK     ? "message_ads_getbuff_atk"
                       : buffType == BuffType::GOLD  ? "message_ads_getbuff_gold"
                       : buffType == BuffType::SPEED ? "message_ads_getbuff_speed"
                                                     : "";
    // The button may be pressed after this object is gone. The callback therefore keeps a Ref,
    // looks the object up at the press and does nothing when it gets null. The other callbacks of
    // this class follow the same pattern.
    engine::Ref<OutgameRewards> self(*this);
    controller->ShowPopupAdsRewardQuest("title_alert", text, "btn_ads_watch", [self, buffType] {
        if (OutgameRewards* live = self.get()) live->ShowBuffAds(buffType);
    });
}

void OutgameRewards::ShowBuffAds(BuffType buffType) {
    engine::Ref<OutgameRewards> self(*this);
    ShowAds("ads_buff", [self, buffType](ShowResult result) {
        if (OutgameRewards* live = self.get()) live->ShowBuffAdsComplete(result, buffType);
    });
}

// The buff is paid for Finished alone. Both branches lower the overlay that ShowAds raised.
void OutgameRewards::ShowBuffAdsComplete(ShowResult showResult, BuffType buffType) {
    if (showResult == ShowResult::Finished) ShowBuffAds_Finish(buffType);
    else ShowAdFailure(showResult);
}

// Starts the buff first and refreshes the stats after it, so that the refresh runs with the buff
// already active. The counting needs a live user record, but the buff itself is given without one.
void OutgameRewards::ShowBuffAds_Finish(BuffType buffType) {
    HideLoading();
    if (BuffManager* buffs = BuffManager::Instance()) buffs->StartTemporrayBuff(buffType);
    outgame::RefreshStats();
    if (UserModel* user = ServerNetworkManager::LiveUser()) {
        // Raised before the event is sent: with an achievement count of 10 and a stored count of
        // 4, this becomes 5 and the event carries 15.
        user->BuffAndRestRewardCount += 1;
        // This count includes the advert being paid.
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->AdRewardEvent(AdAchievementCount(*user) + user->BuffAndRestRewardCount);
    }
    RefreshMain();
    // A sync still waiting from an earlier buff is dropped in favour of a new one, so two buffs
    // paid in quick succession lead to one sync that carries both.
    if (buffSyncCoroutine.running()) StopCoroutine(buffSyncCoroutine);
    buffSyncCoroutine = StartCoroutine(BuffSyncRoutine(buffType));
}

engine::Routine OutgameRewards::BuffSyncRoutine(BuffType buffType) {
    ShowLoading();
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(0.1f);
    // The handle is cleared once the wait is over. From here on a newly paid buff finds nothing to
    // stop and starts a sync of its own, leaving this one to finish.
    buffSyncCoroutine = {};
    if (OutgameController* c = Controller())
        c->SyncPlayerData(true, "ShowBuffAds(" + std::string(EnumName(buffType)) + ")", HideLoading);
}

// --- free gems -------------------------------------------------------------------------------------

void OutgameRewards::RefreshFreeGemDailyLeftLimitBackground() {
    // Runs without an overlay and with an empty failure callback, so the player notices nothing
    // when the request fails. The menu is redrawn only while the main view is active in the
    // hierarchy.
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    rewards::GetFreeGemDailyLeftLimit(
        *backend,
        [] {
            if (UIViewMain* main = UIViewMain::Instance(); main && main->gameObject().activeInHierarchy()) main->RefreshMenuGroup();
        },
        {});
}

// Asks the backend for the remaining count before anything is shown, so both the limit check and
// the numbers in the popup come from a fresh answer.
void OutgameRewards::ShowFreeGemPopup() {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    rewards::GetFreeGemDailyLeftLimit(
        *backend,
        [self] {
            HideLoading();
            OutgameRewards* live = self.get();
            ServerNetworkManager* b = Backend();
            OutgameController* controller = Controller();
            // The overlay is already down at this point, so leaving early because an object has
            // gone does not block the screen.
            if (!live || !b || !controller || !b->Setting()) return;
            const int32_t left = b->FreeGemDailyLeftLimit();
            if (left < 1) {
                AlertKey("message_free_gem_daily_limit_over");
                return;
            }
            // Owners of the first basic package skip the popup and the advert and go straight to
            // the claim, but only after the daily limit check above.
            if (OwnsFirstBasicPackage(*b)) return live->ReceiveFreeGem();
            const SettingModel& s = *b->Setting();
            // The order of the numbers matters to the texts. With a daily limit of 5 and 3 left,
            // the description gets the maximum amount, 5 and 3, while the button gets 3 and then
            // 5.
            controller->ShowPopupAdsRewardQuest(
                "title_alert", Format(UiText("desc_free_gem"), s.FreeGemMaxAmount, s.FreeGemDailyLimit, left),
                Format(UiText("btn_ads_watch_count"), left, s.FreeGemDailyLimit), [self] {
                    if (OutgameRewards* l = self.get()) l->ShowFreeGemAds();
                });
        },
        [] {
            HideLoading();
            AlertCode(kFreeGemLimitCode);
        });
}

void OutgameRewards::ShowFreeGemAds() {
    engine::Ref<OutgameRewards> self(*this);
    ShowAds("free_gem", [self](ShowResult result) {
        if (OutgameRewards* live = self.get()) live->OnShowFreeGemAds(result);
    });
}

void OutgameRewards::OnShowFreeGemAds(ShowResult showResult) {
    // The advert's overlay goes before either branch. ReceiveFreeGem raises another one for its
    // own request.
    HideLoading();
    if (showResult == ShowResult::Finished) ReceiveFreeGem();
    else ShowAdFailure(showResult);
}

// Shared by the advert path and by package owners who claim directly. The amount is not chosen
// here; it arrives with the backend's answer.
void OutgameRewards::ReceiveFreeGem() {
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    ShowLoading();
    engine::Ref<OutgameRewards> self(*this);
    rewards::GetFreeGemAds(
        *backend,
        [self](int32_t gems) {
            if (OutgameRewards* live = self.get()) live->OnReceiveFreeGem(gems);
        },
        HideLoading);
}

void OutgameRewards::OnReceiveFreeGem(int32_t gemCount) {
    HideLoading();
    // Both ways to the free gems end here, so a package owner's direct claim also moves this
    // achievement by one.
    if (OutgameController* c = Controller()) c->UpdateAchievement("achievement_12", 1);
    RefreshMain();
    ServerNetworkManager* backend = Backend();
    std::string text = Format(UiText("message_thank_you_with_rewards"), gemCount);
    // Package owners never see the popup that states the daily limit, so the limit and what is
    // left are added to their thank-you text.
    if (backend && backend->Setting() && OwnsFirstBasicPackage(*backend))
        text += " " + Format(UiText("desc_free_gem_limit"), backend->Setting()->FreeGemDailyLimit, backend->FreeGemDailyLeftLimit());
    Alert(text);
}

// --- the supply box ------------------------------------------------------------------------------------

int32_t OutgameRewards::SupplyBoxMinutes(int32_t minsPassed, int64_t recordTimeStamp, int64_t deviceNowSeconds) {
    // A time stamp of -1 means no recorded time and gives no minutes, and a device clock behind
    // the stamp counts as 0 seconds away.
    const int64_t away = recordTimeStamp == -1 ? 0 : std::max<int64_t>(deviceNowSeconds - recordTimeStamp, 0);
    // The smaller of the two times is paid. If the backend says 120 minutes and the stamp lies
    // 5400 seconds back, the result is 90. The cast cannot overflow, because the result never
    // exceeds minsPassed and the time away is never negative.
    return static_cast<int32_t>(std::min<int64_t>(minsPassed, away / 60));
}

BigInteger OutgameRewards::SupplyBoxGold(const BigInteger& incomePerHour, int32_t minutes, bool owsBasicPackage) {
    // Multiplying before dividing keeps the fraction loss to the very end: 100 per hour over 90
    // minutes gives 9000 / 60 = 150, while dividing first would give 90.
    BigInteger gold = incomePerHour * BigInteger(minutes) / BigInteger(60);
    // Tripling follows the rounding. An income of 100 over 59 minutes gives 98, then 294, not the
    // 295 that tripling first would give.
    if (owsBasicPackage) gold = gold * BigInteger(3);
    return gold;
}

void OutgameRewards::CheckSupplyBox() {
    // Cleared before the request, because the advert bonus is computed from this field. If the
    // request fails or its answer pays nothing, no amount from an earlier box remains.
    receiveGold = BigInteger(0);
    ServerNetworkManager* backend = Backend();
    if (!backend) return;
    engine::Ref<OutgameRewards> self(*this);
    rewards::RefreshSupplyBox(
        *backend,
        [self](int32_t minsPassed) {
            OutgameRewards* live = self.get();
            ServerNetworkManager* b = Backend();
            if (!live || !b || minsPassed == 0) return;
            InventoryModel* inventory = b->Inventory();
            UserModel* user = b->User();
            if (!inventory || !user) return;
            // Kept from before the payment, since the result report at the end needs the balance
            // on both sides of it.
            const BigInteger prvGold = inventory->Gold;
            const int64_t stamp = user->TimeStamp == -1 ? -1 : static_cast<int64_t>(user->TimeStamp);
            const int64_t away = stamp == -1 ? 0 : std::max<int64_t>(DeviceNowSeconds() - stamp, 0);
            // The device's own count of minutes, not limited by the backend's. It is only
            // reported; the payment uses the limited value on the next line.
            const int32_t local = static_cast<int32_t>(std::min<int64_t>(away / 60, INT32_MAX));
            const int32_t minutes = SupplyBoxMinutes(minsPassed, stamp, DeviceNowSeconds());
            const NumberMainController* numbers = NumberMainController::Instance();
            const BigInteger income = numbers ? numbers->FinalSupplyBoxIncome : BigInteger(0);
            const bool tripled = !b->PurchasedBasicPackageList().empty();
            live->receiveGold = SupplyBoxGold(income, minutes, tripled);
            // With no gold, for instance when no income is known, the balance stays as it is and
            // no popup opens, but the result is still reported below.
            if (!live->receiveGold.IsZero()) {
                inventory->Gold = inventory->Gold + live->receiveGold;
                outgame::RefreshTopbar();
                // The gold is already in the balance when the popup opens. The popup shows it and
                // offers the advert, so closing it loses nothing.
                if (UIPopupRestReward* popup = live->uiPopupRestReward.get())
                    popup->OpenWithValues(minutes, live->receiveGold, tripled, [self] {
                        if (OutgameRewards* l = self.get()) l->GetTrebleSupplyBox();
                    });
            }
            rewards::RefreshSupplyBoxResult(*b, prvGold, inventory->Gold, minsPassed, local, income, live->receiveGold);
        },
        {});
}

void OutgameRewards::GetTrebleSupplyBox() {
    engine::Ref<OutgameRewards> self(*this);
    ShowAds("ads_double_rest_reward", [self](ShowResult result) {
        if (OutgameRewards* live = self.get()) live->ShowDoubleSupplyBoxAdsComplete(result);
    });
}

void OutgameRewards::ShowDoubleSupplyBoxAdsComplete(ShowResult showResult) {
    if (showResult != ShowResult::Finished) return ShowAdFailure(showResult);
    ServerNetworkManager* backend = Backend();
    InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    UserModel* user = backend ? backend->User() : nullptr;
    // Without the records nothing can be paid, so only the overlay from ShowAds is taken down.
    if (!inventory || !user) return HideLoading();
    if (UIPopupRestReward* popup = uiPopupRestReward.get(); popup && popup->gameObject().activeSelf()) popup->Close();
    const BigInteger prvGold = inventory->Gold;
    // The box itself was paid when it was opened, so the advert adds twice that amount. A box of
    // 150 gets 300 more, 450 in total; for a package owner receiveGold is already the tripled
    // value.
    const BigInteger bonus = receiveGold * BigInteger(2);
    inventory->Gold = inventory->Gold + bonus;
    outgame::RefreshTopbar();
    // This count does not include the advert being paid.
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->AdRewardEvent(AdAchievementCount(*user) + user->BuffAndRestRewardCount);
    user->BuffAndRestRewardCount += 1;
    const LanguageManager* language = LanguageManager::Instance();
    Alert(Format(UiText("message_ads_supply_box"), language ? language->NumberToString(bonus) : bonus.ToString()));
    // The -1 values stand where the first report had the minutes and the income, which this step
    // does not compute. The last argument is the box's original gold, not the bonus.
    rewards::RefreshSupplyBoxResult(*backend, prvGold, inventory->Gold, -1, -1, BigInteger(-1), receiveGold);
    HideLoading();
}

} // namespace game
