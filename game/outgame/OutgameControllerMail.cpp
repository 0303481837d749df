// The mail box, coupon and notice-board flows of the out-of-battle controller: each shows the loading
// overlay, sends its request and, on the answer, tells the player, refreshes what shows it and hides the
// overlay again.
#include <algorithm>
#include <functional>
#include <optional>

#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Utf8.h"
#include "game/backend/MailRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/EnchantScrollIds.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/Format.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/UIManager.h"
#include "game/battle/NumberMainController.h"
#include "game/ui/UiText.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/mail/UIPopupInbox.h"
#include "game/ui/mail/UIPopupInbox2.h"
#include "game/ui/mail/UIPopupNotice.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Only the single-attachment request is handed this delay; the request that takes every attachment
// passes none.
constexpr float kAttachedItemDelay = 1.5f;
constexpr float kSystemMailReloginSeconds = 5;
// These codes go with the generic "message_etc" alert, whose text is the same for several
// failures, so the number is what tells a failed delete of player mail (116), a failed delete of
// system mail (117) and a failed notice load (103) apart. Keep them distinct.
constexpr int kDeleteMailCode = 116;
constexpr int kDeleteSystemMailCode = 117;
constexpr int kNoticeLoadCode = 103;
// The first length that counts as a coupon: a code of 11 characters is sent as a one-time reward,
// one of 12 or more as a coupon.
constexpr size_t kCouponLength = 12;

// Matches the part anywhere in the text, not just at its start, and with case: "Orb_" does not
// match "orb_".
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void Alert(const std::string& key, int code = 0) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized(key, {}, {}, false, false, code);
}

void RefreshMainView() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// What each mail flow starts with: the backend client, and the controller with its loading overlay shown;
// none (and nothing shown) without either.
struct MailFlow {
    // Serves only the call that sends the request. The continuations do not keep it; one that
    // needs the backend looks the live instance up again, since the answer comes later.
    ServerNetworkManager& backend;
    // What the continuations capture in place of a raw pointer: get() gives null once the
    // controller is gone, so each use tests it.
    engine::Ref<OutgameController> self;
};

// Once this returns a value the overlay is already up, so a check that may turn the player back
// without a request belongs before the call, as the empty-box test of RequestAttachedItemAll does.
std::optional<MailFlow> BeginFlow() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!backend || !controller) return std::nullopt;
    controller->ShowLoading();
    return MailFlow{*backend, engine::Ref<OutgameController>(*controller)};
}

// Goes through the captured controller and not through Instance(), so an answer that arrives after
// the main scene was loaded again cannot hide the overlay of the new controller.
void HideLoading(const engine::Ref<OutgameController>& self) {
    if (OutgameController* c = self.get()) c->HideLoading();
}

// A refused mail request: the overlay goes and the alert tells why.
std::function<void()> Refused(engine::Ref<OutgameController> self, std::string key, int code = 0) {
    // The key is held by value because the callback runs after the flow that made it has returned.
    // If the controller is gone only the hiding is skipped; the alert is still shown.
    return [self, key = std::move(key), code] {
        HideLoading(self);
        Alert(key, code);
    };
}

// Two inbox views can exist. The first is refreshed whenever it has an instance, the second only
// while its own object is switched on.
void RefreshInbox() {
    if (UIPopupInbox2* inbox = UIPopupInbox2::Instance()) inbox->Refresh();
    if (UIPopupInbox* list = UIPopupInbox::Instance(); list && list->gameObject().activeSelf()) list->Refresh();
}

void Recompute() {
    if (NumberMainController* stats = NumberMainController::Instance()) stats->Refresh();
}

// After one or every attachment was taken: the stats when a rune came new, the screens, and the
// inbox told to sync the inventory when it closes if the grant asks for it.
void AfterAttachmentsTaken(bool recompute, bool isSyncInventory) {
    // The stats go first, so that a screen refreshed below which shows them draws the new numbers
    // and not the old ones.
    if (recompute) Recompute();
    RefreshMainView();
    RefreshInbox();
    if (isSyncInventory)
        if (UIPopupInbox2* inbox = UIPopupInbox2::Instance()) inbox->SetSyncInventory();
}

std::string Entity(const std::string& key) { return TableText(LanguageDataType::ENTITY, key); }

// Pads to two digits to match the table keys: 7 gives "07", 12 stays "12".
std::string TwoDigits(int64_t n) { return Format("{0:00}", n); }

std::string ScrollName(const std::string& itemId) {
    static constexpr const char* kNameKeys[] = {"scroll_enchant_weapon_scroll", "scroll_enchant_class_scroll",
                                                "scroll_enchant_mercenary_scroll"};
    // An id whose kind cannot be told takes index 2, the mercenary scroll's name. The kinds must
    // stay within 0 to 2 and in the order of the three keys above.
    const char* nameKey = kNameKeys[EnchantScrollKindOfId(itemId).value_or(2)];
    std::string rankText;
    // The rank is a text of its own, coloured and then set into the scroll's name. Without a
    // readable rank it stays empty and the name is still formed; without the scene manager only
    // the colour is empty.
    if (auto rank = EnchantScrollRankOfId(itemId)) {
        const InterSceneManager* scenes = InterSceneManager::Instance();
        rankText = Format(UiText("scroll_enchant_rank_" + TwoDigits(EnchantScrollRankTextNumber(*rank))),
                          scenes ? scenes->GetColorForEnchantScroll(*rank) : std::string());
    }
    return Format(UiText(nameKey), rankText);
}

// The keys end in the player's id, so the records of another account on the same device stay. The
// preferences are saved once, after all four deletions.
void ClearLocalCache(const std::string& playerId) {
    for (std::string_view key : {LocalServerCache::kUser, LocalServerCache::kInventoryFirst,
                                 LocalServerCache::kInventorySecond, LocalServerCache::kScroll})
        engine::Prefs::DeleteKey(std::string(key) + playerId);
    engine::Prefs::Save();
}

// The relogin after the system mails: the overlay, the wait, signed out of the chat and the backend, the main
// scene loaded again for a fresh sign-in, as the controller's own relogin does.
engine::Routine ReloginAfter(float seconds) {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowLoading();
    // The singletons below are looked up after the wait, since a pointer taken before it could be
    // stale five seconds later.
    co_await engine::WaitForSeconds(seconds);
    if (ChatManager* chat = ChatManager::Instance()) chat->Disconnect();
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->Logout();
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame(true, true);
}

} // namespace

// Compares identity, so nothing has to reset the mark: before any system mail was taken the
// reference is empty, and after the reload the old controller is gone and the new one does not
// match.
bool OutgameMail::LocalCacheDroppedForRelogin(const OutgameController& controller) {
    return cacheDroppedBy.get() == &controller;
}

// Tries the id against one family after another; the first match decides, so the order of the
// tests matters. `recompute` is only ever raised, never cleared, so a true value from the caller
// survives.
std::string OutgameMail::MailItemName(const std::string& itemId, bool& recompute) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Needs more than eight characters: "rune_001" has exactly eight and falls through to the
    // later tests, while "rune_0012" is looked up among the runes. The flag stays as it is here,
    // because the grant itself reports a new rune.
    if (Contains(itemId, "rune_") && itemId.size() > 8) {
        if (!balance) return {};
        for (const auto& row : balance->RuneBalanceInfo)
            if (row && row->Id == itemId) return RuneName(*row);
        // A rune without a row gets an empty name; the general fallback at the end is not tried
        // for it.
        return {};
    }
    if (Contains(itemId, "aura_")) {
        // Raised before the balance data is tested, so the stats are recomputed even when the
        // aura's name cannot be found.
        recompute = true;
        if (!balance) return {};
        // The name key is built from the row's index and not from the item id: index 7 reads
        // "aura_name_07".
        for (const auto& row : balance->AuraBalanceInfo)
            if (row && row->ItemId == itemId) return Entity("aura_name_" + TwoDigits(row->Index));
        return {};
    }
    if (Contains(itemId, "Costume_")) return Entity(itemId);
    if (Contains(itemId, "Orb_")) {
        recompute = true;
        return Entity(itemId);
    }
    if (IsEnchantScrollId(itemId)) return ScrollName(itemId);
    if (Contains(itemId, "celestial_gem")) {
        recompute = true;
        return UiText("Accessory_EnhanceCurrency_Text");
    }
    if (Contains(itemId, "sky_ember")) {
        recompute = true;
        return UiText("Knightroad_GradeUp_SkyEmber");
    }
    // The fallback for the ids no family claimed: the general item name, and when that is empty
    // the text under "item_" followed by the id.
    std::string name = InGameUtil::GetItemName(itemId);
    if (name.empty()) name = UiText("item_" + itemId);
    return name;
}

// Shows no overlay, so that is the caller's part. Without a backend the failure callback runs at
// once, before this returns.
void OutgameMail::UpdateMailList(std::function<void()> onSuccess, std::function<void()> onFailure) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) {
        if (onFailure) onFailure();
        return;
    }
    mail::GetUserMailList(*backend, std::move(onSuccess), std::move(onFailure));
}

// Does not start with BeginFlow, which would end silently without a backend: here UpdateMailList
// then calls the failure callback, and the player gets the alert.
void OutgameMail::ShowInboxPopup() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    controller->ShowLoading();
    engine::Ref<OutgameController> self(*controller);
    UpdateMailList(
        [self] {
            HideLoading(self);
            if (UIPopupInbox2* inbox = UIPopupInbox2::Instance()) inbox->OpenWithValues(0);
        },
        [self] {
            HideLoading(self);
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_etc") + " (Failed to update user inbox data.)");
        });
}

void OutgameMail::RequestAttachedItem(int32_t mailId) {
    std::optional<MailFlow> flow = BeginFlow();
    if (!flow) return;
    engine::Ref<OutgameController> self = flow->self;
    mail::RequestAttachedItem(
        flow->backend, mailId,
        [self](const std::string& itemId, int32_t count, bool isNewRune, bool isSyncInventory) {
            // With the controller gone the whole answer is dropped on the device: no alert and no
            // refresh.
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            // Starts from the grant's own flag, which MailItemName may raise. An aura with
            // isNewRune false still ends as true and the stats are refreshed; a costume leaves it
            // false. The name must therefore be made before AfterAttachmentsTaken is called.
            bool recompute = isNewRune;
            const std::string name = MailItemName(itemId, recompute);
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText("message_mail_get_success"), name, count));
            AfterAttachmentsTaken(recompute, isSyncInventory);
        },
        Refused(self, "message_mail_get_fail"),
        kAttachedItemDelay);
}

void OutgameMail::RequestAttachedItemAll() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // Tested before the overlay is shown. A missing backend passes this test and is turned back by
    // BeginFlow, without an alert.
    if (backend && backend->post.MailList.empty()) return Alert("message_mail_get_fail");
    std::optional<MailFlow> flow = BeginFlow();
    if (!flow) return;
    engine::Ref<OutgameController> self = flow->self;
    mail::RequestAttachedItemAll(
        flow->backend,
        [self](const PostRewardListModel& received, bool isNewRune, bool isSyncInventory) {
            OutgameController* c = self.get();
            if (!c) return;
            c->HideLoading();
            // The request may succeed and still grant nothing; the player is then told the same as
            // for a refusal, but the screens below are refreshed all the same.
            if (received.ItemList.empty()) {
                Alert("message_mail_get_fail");
            } else if (OutgameRewards* rewards = OutgameRewards::Instance()) {
                if (UIPopupReceivedReward* popup = rewards->uiPopupReceivedReward.get()) popup->OpenWithValues(received);
            }
            // A received scroll new to the player was marked and cached as it was applied; the scroll
            // inventory is not uploaded after it: the server keeps the mailed scrolls in its own record.
            AfterAttachmentsTaken(isNewRune, isSyncInventory);
        },
        Refused(self, "message_mail_get_fail"));
}

// Both deletions: the overlay, the request, then the refreshed box or the alert with the box's code.
void OutgameMail::DeleteMailOf(bool systemBox, int32_t mailId) {
    std::optional<MailFlow> flow = BeginFlow();
    if (!flow) return;
    engine::Ref<OutgameController> self = flow->self;
    // Shared by both boxes. A deletion that worked gives no alert; the refreshed list is the
    // player's answer.
    auto done = [self] {
        HideLoading(self);
        RefreshInbox();
    };
    auto failed = Refused(self, "message_etc", systemBox ? kDeleteSystemMailCode : kDeleteMailCode);
    if (systemBox) mail::RequestDeleteSystemMail(flow->backend, mailId, done, failed);
    else mail::RequestDeleteMail(flow->backend, mailId, done, failed);
}

void OutgameMail::RequestDeleteMail(int32_t mailId) { DeleteMailOf(false, mailId); }

void OutgameMail::RequestDeleteSystemMail(int32_t mailId) { DeleteMailOf(true, mailId); }

void OutgameMail::RequestAttachedItemSystemMailItemAll() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // Tested before the auto switch is touched, so this way out has nothing to restore.
    if (backend->systemPost.MailList.empty()) return Alert("message_mail_get_fail");
    engine::Ref<OutgameController> self(*controller);
    UIManager* ui = UIManager::Instance();
    const bool wasAutoOn = ui && ui->IsAutoOn;
    // Auto is put back when the answer is empty or a refusal. After a grant it stays off, as the
    // relogin follows.
    if (ui) ui->IsAutoOn = false;
    auto restoreAuto = [wasAutoOn] {
        if (UIManager* ui = UIManager::Instance()) ui->IsAutoOn = wasAutoOn;
    };
    // The sync comes before the grant because the local cache is dropped afterwards and the next
    // sign-in reads from the backend: progress held only on the device would be lost.
    controller->SyncPlayerData(true, "RequestAttachedItemSystemMailItemAll", [self, restoreAuto] {
        // Looked up again, since the controller or the backend may have gone while the sync ran.
        OutgameController* c = self.get();
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (!c || !live) return;
        c->ShowLoading();
        mail::RequestAttachedItemSystemMailItemAll(
            *live,
            [self, restoreAuto](const SystemPostRewardListModel& received) {
                OutgameController* c = self.get();
                if (!c) return;
                c->HideLoading();
                if (!received.ItemList.empty()) {
                    // Nothing of the device's copy may win over what the backend granted: the next
                    // sign-in reads every record from the backend.
                    const UserModel* user = ServerNetworkManager::LiveUser();
                    // Marked before the cache is cleared, so that from here on a save that asks
                    // LocalCacheDroppedForRelogin does not write the deleted records back.
                    cacheDroppedBy = self;
                    if (user) ClearLocalCache(user->PlayerId);
                    engine::Prefs::SetInt("is_recently_reset_by_device_change", 1);
                    if (UIManager* ui = UIManager::Instance())
                        ui->ShowAlertLocalized("message_restart_system_mail_sync", {}, {}, true);
                    // The overlay was hidden just above; the routine shows it again as its first
                    // step and keeps it through the wait.
                    c->StartCoroutine(ReloginAfter(kSystemMailReloginSeconds));
                } else {
                    Alert("message_mail_get_fail");
                    restoreAuto();
                }
                RefreshMainView();
                RefreshInbox();
            },
            [self, restoreAuto] {
                if (OutgameController* c = self.get()) c->HideLoading();
                Alert("message_mail_get_fail");
                restoreAuto();
            });
    });
}

void OutgameMail::RedeemCoupon(const std::string& couponCode, std::function<void()> onSuccess) {
    std::optional<MailFlow> flow = BeginFlow();
    if (!flow) return;
    engine::Ref<OutgameController> self = flow->self;
    // The continuation of both kinds of code. The reward is granted on the backend, so the
    // inventory is read again before the player is thanked, and the overlay stays up across both
    // requests.
    auto reload = [self, onSuccess] {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (!live) return;
        live->GetInventory(
            [self, onSuccess] {
                if (OutgameController* c = self.get()) c->HideLoading();
                RefreshMainView();
                Alert("message_thank_you");
                if (onSuccess) onSuccess();
            },
            [self] {
                // The code was accepted but the inventory did not read: no thanks are shown and
                // onSuccess is not called.
                HideLoading(self);
            });
    };
    // counted in characters as the player typed them
    if (engine::utf8::Length(couponCode) < kCouponLength) {
        mail::OneTimeReward(flow->backend, couponCode, reload, [self](const std::string& reason) {
            if (OutgameController* c = self.get()) c->HideLoading();
            // The backend's reason picks the text: a reason "expired" would read
            // "message_expired", an empty one the general coupon failure.
            Alert(reason.empty() ? std::string("message_coupon_failed") : "message_" + reason);
        });
        return;
    }
    mail::RedeemCoupon(flow->backend, couponCode, reload, Refused(self, "message_coupon_failed"));
}

void OutgameMail::ShowNoticePopup() {
    std::optional<MailFlow> flow = BeginFlow();
    if (!flow) return;
    engine::Ref<OutgameController> self = flow->self;
    mail::GetTitleNews(
        flow->backend,
        [self] {
            HideLoading(self);
            if (UIPopupNotice* notice = UIPopupNotice::Instance()) notice->Open();
        },
        Refused(self, "message_etc", kNoticeLoadCode));
}

// Runs without the player asking, so there is no overlay, and a failed load passes without an
// alert.
void OutgameMail::RefreshNoticeBackground() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    mail::GetTitleNews(*backend,
                       [] {
                           UIViewMain* view = UIViewMain::Instance();
                           // Tested when the answer comes and not when the request is sent, as the
                           // view may have been hidden or closed in between.
                           if (view && view->gameObject().activeInHierarchy() && view->enabled()) view->Refresh();
                       },
                       {});
}

} // namespace game
