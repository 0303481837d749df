// Enchant scrolls through the backend: a scroll use (rolled there; the scroll leaves the device's
// inventory when the server confirmed the use), the confirmation that makes the rolled group its kind's slot,
// and the scroll inventory's upload when the enchant screen closes or merged scrolls.
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// Sends the scroll requests through GearRequests and brings overlay, stats and inventory back in
// step with the answers. TempStatGroup is the shared state: it holds the candidate stats, which
// BlankCandidate empties after a confirmation, whether accepted or refused, and when the confirm
// screen closes. Using a scroll and uploading the inventory pass this delay, while the
// confirmation passes 0.
constexpr float kScrollDelay = 1.5f;

// Empties the group's fields in place and keeps the object, so other holders of the pointer see an
// empty candidate. Does nothing when there is no group.
void BlankCandidate() {
    if (ServerNetworkManager* live = ServerNetworkManager::Instance(); live && live->TempStatGroup) {
        live->TempStatGroup->enchantEquipment.clear();
        live->TempStatGroup->rank.clear();
    }
}

} // namespace

void OutgameGearBackend::UseEnchantScroll(const std::string& scrollId, std::function<void(bool)> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->ScrollInventory()) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::UpdateEnchantStatSlot(
        *backend, scrollId,
        [onSuccess](bool isSucceed) {
            gear::HideLoading();
            // False is still an answer: the toast appears and onSuccess runs with false. The error
            // callback below just hides the overlay and does not call onSuccess, so a caller must
            // not wait for it.
            if (!isSucceed)
                if (OutgameController* controller = OutgameController::Instance()) controller->ShowToast(UiText("scroll_enchant_failed"));
            outgame::RefreshTopbar();
            if (onSuccess) onSuccess(isSucceed);
        },
        [](const std::string&) { gear::HideLoading(); }, kScrollDelay);
}

void OutgameGearBackend::ConfirmEnchantStat(std::function<void(bool)> onDone) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    GearRequests::ConfirmEnchantStat(
        *backend,
        [onDone] {
            BlankCandidate();
            // The scroll inventory is read again before the stats are redrawn and the player data
            // is synced.
            if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->GetInventory_EnchantScroll();
            outgame::RefreshStats();
            if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(true, "OnEnchantScrollConfirm");
            if (onDone) onDone(true);
        },
        [onDone](const std::string& reason) {
            // A refused confirmation discards the candidate too, so the player cannot confirm the
            // same roll again from here.
            BlankCandidate();
            Debug::LogError("confirmEnchantStat: " + reason);
            if (onDone) onDone(false);
        },
        0);
}

void OutgameGearBackend::CloseEnchantConfirm() { BlankCandidate(); }

void OutgameGearBackend::UploadScrollInventory() {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->ScrollInventory()) return;
    // The success callback is empty and a failure is just logged, so the caller gets no word of
    // the outcome.
    GearRequests::SendEnchantScrollInvetory(
        *backend, {}, [](const std::string& reason) { Debug::LogError("updateEnchantScrollInventory: " + reason); }, kScrollDelay);
}

} // namespace game
