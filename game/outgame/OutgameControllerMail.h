// The mail box, coupon and notice-board flows of the out-of-battle controller: each shows the loading
// overlay, sends its request and, on the answer, tells the player, refreshes what shows it and hides the
// overlay again. They act on the controller of the main scene and do nothing without one. Kept out of
// OutgameController.h, which nearly every file includes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"

namespace game {

class OutgameController;

class OutgameMail {
public:
    /// Reads both mailboxes under the loading overlay, then opens the mail box on the player-mail tab.
    static void ShowInboxPopup();
    static void UpdateMailList(std::function<void()> onSuccess, std::function<void()> onFailure);
    /// Takes one player mail's attachment and tells the player what it was.
    static void RequestAttachedItem(int32_t mailId);
    /// Takes every player mail's attachment; an empty box sends nothing.
    static void RequestAttachedItemAll();
    static void RequestDeleteMail(int32_t mailId);
    /// Syncs, takes every system mail's attachment, then drops the local cache and signs in afresh 5 s
    /// later, so that the device reads what the backend granted.
    static void RequestAttachedItemSystemMailItemAll();
    static void RequestDeleteSystemMail(int32_t mailId);
    /// A code shorter than 12 characters is a one-time reward, a longer one a coupon; onSuccess once the
    /// inventory was read again.
    static void RedeemCoupon(const std::string& couponCode, std::function<void()> onSuccess);
    /// Loads the title news under the loading overlay, then opens the notice board.
    static void ShowNoticePopup();
    /// Loads the title news quietly (login complete) and refreshes the main screen's menus.
    static void RefreshNoticeBackground();
    /// The name a mail alert gives an item id; `recompute` is set when the item changes the stats.
    static std::string MailItemName(const std::string& itemId, bool& recompute);

    /// True for the controller that dropped the local cache after taking system mail: until the main scene
    /// is loaded again (which ends that controller) no save may write the cache, or the fresh sign-in
    /// would prefer it to what the backend granted.
    static bool LocalCacheDroppedForRelogin(const OutgameController& controller);

private:
    static void DeleteMailOf(bool systemBox, int32_t mailId);
    static inline engine::Ref<OutgameController> cacheDroppedBy;
};

} // namespace game
