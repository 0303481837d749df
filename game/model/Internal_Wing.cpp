/*
 * Decides wing stat rerolls and wing body upgrades on the device and takes their price from the
 * live inventory. Both operations start from a result marked as an error and clear that mark only
 * after the payment. The stat reroll draws ranks through one weighted draw over the rank table and
 * writes the new stats to the owned wing. The body upgrade reports the new level without writing
 * it.
 */
#include "game/model/Internal_Wing.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HotTimeSpend.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

// Weights are parts of 1000. For rows weighing 10, 90 and 900 in table order, a draw of 5 takes
// the third row (5 < 900), 905 the second (905 < 990) and 995 the first (995 < 1000). If the
// weights sum to 950, draws from 950 to 999 give null.
const WingInfoModel* Internal_Wing::DrawRank(const BalanceTable<WingInfoModel>& rankList) {
    // The cap turns a random value of exactly 1 into 999, which would otherwise be 1000 and miss a
    // table whose weights sum to exactly 1000.
    const int32_t r = std::min(TruncateToInt32(std::floor(engine::Random::value() * 1000.0f)), 999);
    // The last row is tested first against the weight of itself alone, each earlier row against the
    // weight of itself and every row after it.
    int64_t cumulative = 0;
    for (size_t i = rankList.size(); i-- > 0;) {
        // The draw never passes 999: a weight past 1000 draws as 1000, and a negative one never draws;
        // so no table weight can overflow the sum.
        cumulative += std::clamp<int64_t>(rankList.At(static_cast<long long>(i))->SummonWeight(), 0, 1000);
        if (r < cumulative) return rankList.At(static_cast<long long>(i));
    }
    return nullptr;
}

IResetOwnedStat Internal_Wing::GetResetOwnedStat(const BalanceTable<WingInfoModel>& rankList) {
    IResetOwnedStat result;
    const WingInfoModel* row = DrawRank(rankList);
    if (!row) {
        result.rank = "E";
        result.subRank = "0";
        return result;
    }
    result.rank = row->Rank;
    // Four equally wide steps give 0 to 3; a random value of 0.6 gives 2. The cap again covers a
    // value of exactly 1. The number is independent of the rank and is drawn only when a rank was
    // found.
    const int32_t sub = std::min(TruncateToInt32(std::floor(engine::Random::value() * 4.0f)), 3);
    result.subRank = std::to_string(sub);
    return result;
}

std::string Internal_Wing::GetResetEquipmentStat(const BalanceTable<WingInfoModel>& rankList) {
    const WingInfoModel* row = DrawRank(rankList);
    return row ? row->Rank : std::string("E");
}

IUpgradeWingBody Internal_Wing::UpgradeWingBody() {
    IUpgradeWingBody result;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    WingBodyInstanceModel* body = backend ? backend->WingBodyInfo() : nullptr;
    InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    if (!body || !inventory) {
        Debug::Log("Can't find target wing in inventory!");
        return result;
    }
    const SettingModel* setting = backend->Setting();
    // A price or maximum level of 0 counts as settings that are not loaded, so an upgrade can't be
    // free.
    if (!setting || setting->WingUpgradePrice == 0 || setting->WingMaxLevel == 0) {
        Debug::Log("Setting info is null!");
        return result;
    }
    const int32_t level = body->Level;
    result.previousLevel = level;
    if (level >= setting->WingMaxLevel) {
        Debug::Log("Wing body's level is max");
        return result;
    }
    const int32_t price = setting->WingUpgradePrice;
    const int32_t hotTime = inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeFeather : 0;
    // Checked on both balances together, in 64 bits so the sum can't overflow. The spend below
    // relies on this check.
    if (int64_t{inventory->Feather} + hotTime < price) {
        Debug::Log("Don't have enough Feather!" + std::to_string(price));
        return result;
    }
    const int32_t r = std::min(TruncateToInt32(std::floor(engine::Random::value() * 100.0f)), 99);
    Debug::Log("randomNumber: " + std::to_string(r));
    int32_t updated = level;
    // r runs from 0 to 99, so a percentage of 30 succeeds for 0 to 29, 0 never succeeds and 100
    // always does.
    if (r < body->UpgradeSuccessPercentage()) {
        updated = level + 1;
        result.isUpgradeSuccess = true;
    }
    int32_t unusedHotTime = hotTime;
    // Paid whether or not the roll succeeded. A failed try still returns error false, with
    // isUpgradeSuccess false and updatedLevel equal to previousLevel.
    SpendNormalThenHotTime(inventory->Feather, unusedHotTime, price);
    if (inventory->HotTimeItemContainer) inventory->HotTimeItemContainer->HotTimeFeather = unusedHotTime;
    result.error = false;
    result.requiredFeather = price;
    result.updatedLevel = updated;
    return result;
}

IResetWingStat Internal_Wing::ResetWingStat(const ResetWingStatArgs& args) {
    IResetWingStat result;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    WingInstanceModel* wing = nullptr;
    if (!args.targetWingId.empty() && backend) {
        for (const auto& owned : backend->PurchasedWingList())
            if (owned && owned->WingId == args.targetWingId) {
                wing = owned.get();
                break;
            }
    }
    // A wing can only have been found through the backend client, so past this check backend is
    // not null either.
    if (!wing) {
        Debug::Log("Can't get valid parameters for wing!");
        return result;
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const SettingModel* setting = backend->Setting();
    InventoryModel* inventory = backend->Inventory();
    const int locked = int{args.isLockOwnedStat1} + int{args.isLockOwnedStat2} + int{args.isLockEquipmentStat1} +
                       int{args.isLockEquipmentStat2} + int{args.isLockEquipmentStat3};
    // The list is indexed by the number of locked stats, 0 to 4; five locks share the entry for
    // four.
    const size_t priceIndex = static_cast<size_t>(std::min(locked, 4));
    // A price list too short for the lock count is as unusable as a missing one.
    if (!balance || balance->WingInfoList.empty() || !setting || !inventory ||
        setting->WingResetStatPriceList.size() <= priceIndex) {
        Debug::Log("Balance sheet is null!");
        return result;
    }
    const auto& ranks = balance->WingInfoList;
    // The draws work on copies, so the wing keeps its old stats if the gem check below fails, and
    // the locked stats carry over unchanged.
    WingOwnedStatBonusModel owned = wing->WingOwnedStatBonusInfo;
    WingEquipmentStatBonusModel equipment = wing->WingEquipmentStatBonusInfo;
    // The sub-rank arrives as text and is stored as a number; text that can't be read becomes 0.
    auto rollOwned = [&](std::string& rank, int32_t& subRank) {
        IResetOwnedStat drawn = GetResetOwnedStat(ranks);
        rank = drawn.rank;
        subRank = ParseInt32(drawn.subRank).value_or(0);
    };
    // A locked stat makes no draw at all, so the locks also change how many random values a reroll
    // uses.
    if (!args.isLockOwnedStat1) rollOwned(owned.Stat1Rank, owned.Stat1SubRank);
    if (!args.isLockOwnedStat2) rollOwned(owned.Stat2Rank, owned.Stat2SubRank);
    if (!args.isLockEquipmentStat1) equipment.Stat1Rank = GetResetEquipmentStat(ranks);
    if (!args.isLockEquipmentStat2) equipment.Stat2Rank = GetResetEquipmentStat(ranks);
    if (!args.isLockEquipmentStat3) equipment.Stat3Rank = GetResetEquipmentStat(ranks);

    const int32_t price = setting->WingResetStatPriceList[priceIndex];
    // Tested after the draws: a refused reroll has used up random values but changed neither the
    // wing nor the gems.
    if (inventory->Gem() < price) {
        Debug::Log("Don't have enough gem!" + std::to_string(price));
        return result;
    }
    // Nothing can return early from here on, so the new stats, the payment and the result stay in
    // step.
    wing->WingOwnedStatBonusInfo = owned;
    wing->WingEquipmentStatBonusInfo = equipment;
    inventory->Gem(inventory->Gem() - price);
    result.error = false;
    result.requiredGem = price;
    result.targetWingId = args.targetWingId;
    result.WingOwnedStatBonusInfo = owned;
    result.WingEquipmentStatBonusInfo = equipment;
    return result;
}

} // namespace game
