/*
 * Rerolls the extra buff of one costume: it checks ownership, the costume's table row and the
 * price, draws a buff kind, a rating and a value, and only then spends. The draws read the tables
 * of the balance manager, while the costume and the currencies belong to the backend client. Each
 * check returns early with its own error code, so the currencies stay untouched until the result
 * is complete. The costume itself is not written here; the drawn buff travels back in the result.
 */
#include "game/model/Internal_Costume.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HotTimeSpend.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// Rows sharing a type are not told apart: table order decides, and later ones are not reached
// through this lookup. The pointer refers into BuffList, so it holds only while the table stays
// unchanged.
const CostumeBuffData* FirstBuffOfType(const CostumeDataModel& data, COSTUME_BUFF type) {
    for (const auto& row : data.BuffList)
        if (row.BuffType == type) return &row;
    return nullptr;
}

const CostumeDataModel* Costumes() {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? &balance->CostumeData : nullptr;
}

} // namespace

// A kind listed twice in the types counts as two candidates and is drawn twice as often. Exclusion
// removes all its entries, because each one is tested on its own.
const CostumeBuffData* Internal_Costume::SelectInBuffGroup(const std::vector<COSTUME_BUFF>& types,
                                                           const std::vector<COSTUME_BUFF>& excluded) {
    const CostumeDataModel* data = Costumes();
    if (!data) return nullptr;
    std::vector<COSTUME_BUFF> candidates;
    for (COSTUME_BUFF t : types)
        if (std::find(excluded.begin(), excluded.end(), t) == excluded.end()) candidates.push_back(t);
    if (candidates.empty()) return nullptr;
    const double u = engine::Random::value();
    const auto n = static_cast<double>(candidates.size());
    // Taking a hair off n keeps a draw of exactly 1 inside the list: with three candidates,
    // floor(2.999999 × 1) is 2, the last index. The outer min and max hold the index in range
    // whatever the rounding does.
    const size_t index = std::min(static_cast<size_t>(std::max(0.0, std::floor((n - 0.000001) * u))),
                                  candidates.size() - 1);
    return FirstBuffOfType(*data, candidates[index]);
}

// Passing one entry per row makes a kind with several rows proportionally likelier, though the row
// returned is still the first of that kind.
const CostumeBuffData* Internal_Costume::SelectInBuffAll(const std::vector<COSTUME_BUFF>& excluded) {
    const CostumeDataModel* data = Costumes();
    if (!data) return nullptr;
    std::vector<COSTUME_BUFF> types;
    types.reserve(data->BuffList.size());
    for (const auto& row : data->BuffList) types.push_back(row.BuffType);
    return SelectInBuffGroup(types, excluded);
}

const CostumeBuffRatingData* Internal_Costume::SelectRating(const std::vector<CostumeBuffRatingData>& ratings) {
    if (ratings.empty()) return nullptr;
    int64_t total = 0;
    for (const auto& r : ratings) total += r.probability;
    // The draw is scaled to the sum of the weights, so they need not add up to a fixed total. With
    // weights 10, 30 and 60 and a draw of 0.25, a starts at 25, falls to 15 after the first row
    // and to -15 after the second, which is chosen.
    int64_t a = TruncateToInt64(std::floor(static_cast<double>(engine::Random::value()) * static_cast<double>(total)));
    for (const auto& r : ratings) {
        a -= r.probability;
        if (a <= 0) return &r;
    }
    // A non-empty list therefore always yields a row, and the caller may read null as an empty
    // table.
    return &ratings.front();
}

int64_t Internal_Costume::RollValue(const CostumeBuffData& buff, const CostumeBuffRatingData& rating) {
    const float u = engine::Random::value();
    const float ratingMin = static_cast<float>(rating.minValue);
    const float ratingMax = static_cast<float>(rating.maxValue);
    // The rating bounds are ten-thousandths of the way from the buff's minimum to its maximum. For
    // a buff of 1 to 3, a rating of 2000 to 4000 and a draw of 0.5, the share is 3000 and x is 1 +
    // 3000 × 2 / 10000 = 1.6.
    const float x = buff.minValue + (u * (ratingMax - ratingMin) + ratingMin) * (buff.maxValue - buff.minValue) / 10000.0f;
    // Cuts x to three decimals before scaling it, so the stored number is the value times 10000:
    // 1.6 becomes 16000. Digits past the third decimal are dropped, not rounded.
    const double kept = std::floor(static_cast<double>(x * 1000.0f)) / 1000.0 * 10000.0;
    return TruncateToInt64(kept);
}

Internal_Costume::RetRefreshCostumeAddBuffInfo Internal_Costume::RefreshCostumeAddBuff(COSTUMETYPE type,
                                                                                       const std::string& itemId) {
    RetRefreshCostumeAddBuffInfo result;
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    InventoryModel* inventory = backend ? backend->Inventory() : nullptr;
    if (!backend || !inventory) {
        result.error = NetWorkErrorCode::NULL_INVENTORY;
        return result;
    }
    const CostumeDataModel* data = balance ? &balance->CostumeData : nullptr;

    // 1. Kinds every owned costume of this part may no longer take.
    std::vector<COSTUME_BUFF> excluded;
    const auto& owned = type == COSTUMETYPE::Body ? backend->OwnedCostumeBodyList() : backend->OwnedCostumeWeaponList();
    // With the limit setting at 0, or no setting, the list stays empty and no kind is held back
    // from the draw.
    if (data && data->Setting() && data->Setting()->LimitedMaxCount_AddBuff != 0) {
        for (const auto& [buff, cap] : InGameUtil::GetOwnerCostumeAddBuffTypeCount(owned, nullptr)) excluded.push_back(buff);
    }

    // 2. The costume and its row.
    CostumeInstanceModel* costume = backend->GetCostumeInstanceModel(type, itemId);
    if (!costume) {
        result.error = NetWorkErrorCode::NOT_FIND_ITEM;
        return result;
    }
    std::shared_ptr<CostumeData> row = balance ? balance->GetCostumeData(type, itemId) : nullptr;
    if (!row) {
        result.error = NetWorkErrorCode::NOT_FIND_TABLE_DATA;
        return result;
    }

    // 3. The price, counting the hot-time stones held apart.
    const int32_t price = row->addBuffCostValue;
    const int32_t hotTimeStones =
        inventory->HotTimeItemContainer ? inventory->HotTimeItemContainer->HotTimeLatentAbilityStone : 0;
    // The sum is taken in 64 bits because two large 32-bit balances could overflow before the
    // comparison.
    if (row->AddBuffCostType == GameItemType::LATENT_ABILITY_STONE &&
        int64_t{inventory->LatentAbilityStone} + hotTimeStones < price) {
        result.error = NetWorkErrorCode::NOT_ENOUGH_COST;
        return result;
    }
    if (row->AddBuffCostType == GameItemType::GEM && inventory->Gem() < price) {
        result.error = NetWorkErrorCode::NOT_ENOUGH_COST;
        return result;
    }

    // 4. The buff kind.
    const CostumeBuffData* buff = nullptr;
    // A row was found above, so the balance manager exists and data is not null from here on.
    // These two values are markers that ask for a draw from a group; another value names the
    // wanted kind directly.
    if (row->AddBuffType == COSTUME_BUFF::Body_BuffTypes || row->AddBuffType == COSTUME_BUFF::Weapon_BuffTypes) {
        if (!data->BuffTypes.empty()) {
            const auto& group = data->BuffTypes.front();
            buff = SelectInBuffGroup(row->AddBuffType == COSTUME_BUFF::Body_BuffTypes ? group._body_BuffTypes
                                                                                      : group._weapon_BuffTypes,
                                     excluded);
        }
    } else {
        // A kind fixed by the row is taken without looking at the exclusions; they matter only if
        // the table has no such kind and the draw widens to all rows.
        buff = FirstBuffOfType(*data, row->AddBuffType);
        if (!buff) buff = SelectInBuffAll(excluded);
    }
    // 5. Its rating.
    const CostumeBuffRatingData* rating = buff ? SelectRating(data->BuffRating) : nullptr;
    // An empty group list, a group with no candidates left and an empty rating table all end here,
    // still ahead of the spend.
    if (!buff || !rating) {
        result.error = NetWorkErrorCode::NOT_FIND_TABLE_DATA;
        return result;
    }

    // 6, 7. The value and the result.
    result.retAddBuff.AddBuffType = buff->BuffType;
    result.retAddBuff.AddBuffValueRating = rating->id;
    result.retAddBuff.AddBuffValue = RollValue(*buff, *rating);
    result.itemInstanceId = costume->ItemInstance.ItemInstanceId;
    result.retSpendType = InGameUtil::GerVirtualCurrencyCode(row->AddBuffCostType).value_or("");
    result.retSpendValue = price;

    // 8. The spend: the normal stones first, the hot-time ones for the rest.
    if (result.retSpendType == "GE") {
        // Going through the setter also books the price as used gems with the backend client,
        // which a bare change of the count would miss.
        inventory->Gem(inventory->Gem() - price);
    } else if (result.retSpendType == "LA") {
        // A local copy stands in for the hot-time balance since the container may be absent; it
        // then starts at 0. With 30 normal and 50 hot-time stones, a price of 60 leaves 0 and 20.
        int32_t unusedHotTime = hotTimeStones;
        SpendNormalThenHotTime(inventory->LatentAbilityStone, unusedHotTime, price);
        if (inventory->HotTimeItemContainer)
            inventory->HotTimeItemContainer->HotTimeLatentAbilityStone = unusedHotTime;
    }
    return result;
}

} // namespace game
