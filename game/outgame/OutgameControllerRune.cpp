// Runes through the backend: the summon, the equipped slots, merges, upgrades and conversions. The device
// checks what it can (ownership, slot count, level cap, rune dust), the backend decides the rolls, and the
// answer updates the bonuses runes give the player's record.
#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/live/GuideMissionController.h"
#include "game/live/TitleNamingController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/outgame/OutgameSummon.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// One code for each kind of request, handed to gear::Failed, so the failures of the rune actions
// can be told apart.
constexpr int32_t kSummonFailure = 152, kSlotFailure = 153, kMergeFailure = 154, kUpgradeFailure = 155, kConvertFailure = 156;
// The largest number of ids that SaveRuneEquipInfo accepts.
constexpr size_t kRuneSlots = 6;
constexpr float kUpgradeDelay = 1.5f;

// An equipped rune gives its bonus of its type.
void ApplyRuneBonus(UserModel& user, const RuneInstanceModel& rune) {
    const float value = rune.StatValue();
    switch (rune.Type) {
    case RuneType::GOLD: user.RuneGoldBonus = value; break;
    case RuneType::ATTACK: user.RuneAttackBonous = value; break;
    case RuneType::CRITICAL: user.RuneCriticalAttackBonus = value; break;
    case RuneType::SUPER: user.RuneSuperAttackBonus = value; break;
    case RuneType::ULTIMATE: user.RuneUltimateAttackBonus = value; break;
    case RuneType::HYPER: user.RuneHyperAttackBonus = value; break;
    }
}

// A rune the player did not own before raises the first three skills by one level.
void NewRuneSkillBonus(UserModel& user) {
    // Bounded by the size of the list, so a record with fewer than three skills is handled. This
    // is a step of one on top of the present value, whereas UpgradeRune later replaces the value
    // with a full sum.
    for (size_t i = 0; i < std::min<size_t>(3, user.SkillInfo.size()); ++i)
        if (user.SkillInfo[i]) user.SkillInfo[i]->BonusLevelByRune += 1;
    outgame::RefreshStats();
}

// The dust the player can spend: the permanent amount plus the hot-time amount, if that container
// exists. The sum is made in 64 bits and capped, so 2147483000 plus 1000 gives 2147483647 and not
// a negative number that would fail every price check.
int32_t RuneDust(const InventoryModel& inventory) {
    const int64_t hotTime = inventory.HotTimeItemContainer ? inventory.HotTimeItemContainer->HotTimeRuneDust : 0;
    return static_cast<int32_t>(std::min<int64_t>(int64_t{inventory.RuneDust} + hotTime, INT32_MAX));
}

void RefreshTopbar() {
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshTopbar();
}

} // namespace

void OutgameGearBackend::SummonRune(const std::string& gachaId) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Catalog() || !backend->Inventory()) return;
    const CatalogModel& catalog = *backend->Catalog();
    // The price depends on the gacha id, chosen from three catalog prices. A negative result is
    // refused on the check below, before any overlay or request.
    const int32_t price = gear::SummonPrice(gachaId, "rune", catalog.RuneGachaPrice, catalog.RuneGacha11Price, catalog.RuneGacha55Price);
    // the gems changed since the last sync reach the balance before the backend prices the summon
    if (price < 0 || backend->TotalGem() < price) return;
    // One overlay covers both the gem sync and the summon, so each way out of the two steps has to
    // lower it.
    OutgameController::Instance()->ShowLoading();
    // Gems not yet synced go to the backend first. If that sync fails, the summon is never sent
    // and the last callback only lowers the overlay.
    SyncGemsThen(
        "SummonRune",
        [gachaId, price] {
            // Fetched again, because the sync may have taken a while and the pointer from the
            // start of the method may no longer hold.
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            if (!backend) return gear::HideLoading();
            GearRequests::SummonRune(
                *backend, gachaId, price,
                [](int32_t runeDust, const std::vector<std::string>& runeIds,
                   const std::vector<bool>& newFlags) {
                    OutgameController* controller = OutgameController::Instance();
                    ServerNetworkManager* live = ServerNetworkManager::Instance();
                    if (!controller || !live || !live->User()) return;
                    controller->HideLoading();
                    // The stats are refreshed only when at least one rune is new; duplicates alone
                    // do not trigger it.
                    if (std::find(newFlags.begin(), newFlags.end(), true) != newFlags.end())
                        outgame::RefreshStats();
                    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
                    OutgameSummon::RefreshSummonPopup();
                    // Runs parallel to runeIds. An id without a balance row still adds a false
                    // entry, since skipping it would shift the highlights of all the runes after
                    // it.
                    std::vector<bool> highlight;
                    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
                    for (const std::string& id : runeIds) {
                        const auto row = balance ? balance->RuneBalanceInfo.FindById(id) : nullptr;
                        // Ranks 4 and up are highlighted.
                        highlight.push_back(row && row->Rank > 3);
                    }
                    controller->ShowToast(Format(UiText("message_rune_dust_get"), runeDust), true);
                    // Reports the number of runes and not the number of summons, so one summon
                    // that yields 11 runes counts as 11.
                    GuideMissionController::Report(GuideMissionType::SUMMON, SummonType::RUNE,
                                                   static_cast<int32_t>(runeIds.size()));
                    OutgameSummon::ShowSummonResult(SummonType::RUNE, runeIds, newFlags, highlight);
                    const int32_t achievement = gear::AchievementCount(*live->User(), "achievement_11");
                    live->GatchAchievementLog(
                        Format("summonType : {0}, count : {1}, Ach11 : {2}, runeSummonCnt : {3}", "RUNE",
                               runeIds.size(), achievement, live->runeSummonCount));
                },
                gear::Failed(kSummonFailure));
        },
        [] { gear::HideLoading(); });
}

// Sends the whole set of equipped runes at once. One id that the player does not own, or more ids
// than slots, rejects the complete list without a message. An empty list passes these checks.
void OutgameGearBackend::SaveRuneEquipInfo(const std::vector<std::string>& runeIds) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!backend || !controller || runeIds.size() > kRuneSlots) return;
    for (const auto& id : runeIds)
        if (!GearRequests::OwnedRune(*backend, id)) return;
    // Checked before the overlay goes up, so a call that comes too soon leaves the screen
    // untouched.
    if (controller->IsNetworkCooldown(controller->TimeRuneFunction)) return;
    controller->ShowLoading();
    GearRequests::SaveRuneEquipSlot(
        *backend, runeIds,
        [] {
            OutgameController* controller = OutgameController::Instance();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!controller || !live || !live->User()) return;
            controller->HideLoading();
            // The cooldown starts only with a successful save, so after a failure the player can
            // try again without waiting for it.
            OutgameController::StampNetworkSuccess(controller->TimeRuneFunction);
            UserModel& user = *live->User();
            // All six bonuses go back to 1, the value without a rune, before the equipped ones are
            // applied. Without this, a type whose rune was just taken off would keep its old
            // bonus.
            user.RuneGoldBonus = user.RuneAttackBonous = user.RuneCriticalAttackBonus = 1;
            user.RuneSuperAttackBonus = user.RuneUltimateAttackBonus = user.RuneHyperAttackBonus = 1;
            // A later equipped rune of a type replaces an earlier one.
            for (const auto& rune : live->OwnedRuneList())
                if (rune && rune->IsEquipment) ApplyRuneBonus(user, *rune);
            outgame::RefreshStats();
            OutgameRuneScreens::RefreshRuneEquipment();
        },
        gear::Failed(kSlotFailure));
}

// The ids are not checked on the device; the backend judges them. onSuccess means that the backend
// answered, and its isSuccess argument tells whether the merge itself worked.
void OutgameGearBackend::MergeRune(const std::vector<std::string>& runeIds, GearRequests::MergeRuneCallback onSuccess, bool isAuto,
                                   std::function<void()> onFailure) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::MergeRune(
        *backend, runeIds,
        [onSuccess](const std::string& newRuneId, const std::string& rankText, int32_t rank, RuneType type, bool isSuccess, bool isNew) {
            gear::HideLoading();
            // Counts one for every answered merge, whatever isSuccess says and however many runes
            // went into it.
            TitleNamingController::Instance()->UpdateCondition(TitleNamingConditionType::RUNE_MERGE_COUNT, 1);
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            // Only a rune the player did not own before raises the skills; a merge into an owned
            // one leaves them as they are.
            if (isNew && live && live->User()) NewRuneSkillBonus(*live->User());
            // a merge into the high ranks is told on the main chat channel when the title wants it
            if (rank > 6 && isSuccess && live && live->Setting() && live->Setting()->IsOpenMergeMessage)
                OutgameChat::SendMergeResultMessage(newRuneId);
            if (onSuccess) onSuccess(newRuneId, rankText, rank, type, isSuccess, isNew);
        },
        [failed = gear::Failed(kMergeFailure), onFailure] {
            // The common failure handling comes first, then the caller's own, which may be empty.
            failed();
            if (onFailure) onFailure();
        },
        isAuto);
}

void OutgameGearBackend::UpgradeRune(const std::string& runeId, std::function<void(const std::string&, bool)> onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!backend || !balance || !backend->Inventory()) return;
    auto rune = GearRequests::OwnedRune(*backend, runeId);
    // The level cap and the dust price come from the row for the rune's rank. A rank without a row
    // stops the upgrade, since neither limit would be known.
    auto rank = rune ? balance->RuneRankInfo.FindFirst([&](const RuneRankInfoModel& r) { return r.Rank == rune->Rank; }) : nullptr;
    if (!rune || !rank) return;
    // A rune at its cap is only logged, with no alert and no request. With a cap of 10, level 9
    // can still be upgraded and level 10 cannot.
    if (rune->Level >= rank->MaxLevel) {
        Debug::Log(runeId + " is max level!");
        return;
    }
    // Only a check to spare a useless request. No dust is taken off here.
    if (RuneDust(*backend->Inventory()) < rank->UpgradePrice) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_not_enough_rune_dust");
        return;
    }
    OutgameController::Instance()->ShowLoading();
    GearRequests::UpgradeRune(
        *backend, runeId,
        [runeId, onSuccess](bool isUpgradeSuccess) {
            gear::HideLoading();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!live || !live->User()) return;
            UserModel& user = *live->User();
            // Looked up again after the answer, so that the bonus follows the rune's present state
            // and not the one from before the request.
            auto upgraded = GearRequests::OwnedRune(*live, runeId);
            // A rune that is not equipped gives no bonus, so upgrading it changes only the skill
            // levels below.
            if (upgraded && upgraded->IsEquipment) ApplyRuneBonus(user, *upgraded);
            // The skill bonus is the sum of the levels of all owned runes, equipped or not: levels
            // 3, 5 and 1 give 9. It is computed anew and assigned, so repeated upgrades, or one
            // whose roll failed, do not make it drift.
            int32_t levels = 0;
            for (const auto& each : live->OwnedRuneList())
                if (each) levels += each->Level;
            for (size_t i = 0; i < std::min<size_t>(3, user.SkillInfo.size()); ++i)
                if (user.SkillInfo[i]) user.SkillInfo[i]->BonusLevelByRune = levels;
            outgame::RefreshStats();
            RefreshTopbar();
            // Also called when the roll failed; the flag tells the caller which it was. Request
            // failures go to gear::Failed instead.
            if (onSuccess) onSuccess(runeId, isUpgradeSuccess);
        },
        gear::Failed(kUpgradeFailure), kUpgradeDelay);
}

void OutgameGearBackend::ConvertRune(const std::string& runeId, GearRequests::ConvertRuneCallback onSuccess) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->Inventory() || !backend->Setting()) return;
    auto rune = GearRequests::OwnedRune(*backend, runeId);
    const auto& prices = backend->Setting()->ConvertingRunePriceTable;
    // A conversion needs at least two copies of the rune and a price for its rank. Ranks start at
    // 1 and the table at 0, so rank 3 reads entry 2 and needs a table of at least three prices.
    // This check has to come before the lookup below.
    if (!rune || rune->Count < 2 || rune->Rank < 1 || static_cast<int32_t>(prices.size()) < rune->Rank) return;
    // Equal is enough: with a price of 50, exactly 50 dust passes and 49 brings up the alert.
    if (RuneDust(*backend->Inventory()) < prices[static_cast<size_t>(rune->Rank - 1)]) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_not_enough_rune_dust");
        return;
    }
    OutgameController::Instance()->ShowLoading();
    GearRequests::ConvertRune(
        *backend, runeId,
        [onSuccess](const std::string& newRuneId, const std::string& rankText, int32_t rank, RuneType type, bool isNew) {
            gear::HideLoading();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            // The same rule as after a merge: the first three skills gain a level only when the
            // resulting rune is new to the player.
            if (isNew && live && live->User()) NewRuneSkillBonus(*live->User());
            RefreshTopbar();
            if (onSuccess) onSuccess(newRuneId, rankText, rank, type, isNew);
        },
        gear::Failed(kConvertFailure));
}

} // namespace game
