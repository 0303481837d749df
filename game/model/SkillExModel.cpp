/*
 * Works out the effect and the next-step price of an extra skill from its balance rows and the
 * normal skill it is linked to. GoldLevelUpCount selects the cost row; the normal skill's level
 * then decides whether that step is open, and CanLevelUp checks the matching balance. Gold and
 * item prices are cached per step, and computing either one also refreshes the other.
 */
#include "game/model/SkillExModel.h"

#include <array>

#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/SkillModel.h"

namespace game {

namespace {

constexpr ItemData kNoItem{GameItemType::None, -1, 0};

} // namespace

std::shared_ptr<SkillModel> SkillExModel::NarmalSkillInfoModel() const {
    // The weak pointer does not keep a replaced profile's skill alive; once it has expired,
    // FindLive searches the current profile again.
    if (auto linked = _narmalSkillInfoModel.lock()) return linked;
    const auto* row = InfoModel();
    return row ? SkillModel::FindLive(_narmalSkillInfoModel, row->LinkSkill) : nullptr;
}

const SkillExInfoModel* SkillExModel::InfoModel() const {
    return FindRowOnce(_infoModel, &BalanceInfoManager::SkillExInfoList, "SkillExInfo", Id);
}

const SkillExCostModel* SkillExModel::CostModel() const {
    const auto* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    // Widened before adding, so the largest int32 count cannot overflow. A count of 0 looks for
    // the row with Level 1.
    const int64_t step = int64_t{GoldLevelUpCount} + 1;
    for (const auto& cost : balance->SkillExCostList)
        if (cost->Level == step) return cost.get();
    return nullptr;
}

int32_t SkillExModel::BonusedLevel() const {
    return growth::WrapInt32(int64_t{Level} + BonusLevel + BonusLevelByRune + BonusLevelByOrb);
}

float SkillExModel::getEffectPow(int32_t lv) const {
    static constexpr std::array<float, 3> kBase{0.1f, 0.5f, 0.5f};
    // An id of no step (MaxCnt included) counts as the first step: the base table has three entries.
    const auto step = EnumFromName<SKILLEX>(Id).value_or(SKILLEX::skillex_01);
    // MaxCnt is a valid enum name with value 3, one past the end of kBase, so it must be caught
    // before indexing.
    const size_t index = step == SKILLEX::MaxCnt ? 0 : static_cast<size_t>(step);
    const auto* row = InfoModel();
    const float p = row ? row->EffectPowerValue : 0.0f;
    const float level = static_cast<float>(lv);
    const float previous = static_cast<float>(static_cast<int64_t>(lv) - 1);
    // Example for skillex_02 with P = 100 and lv = 11: 0.01 × 11 × 10 × 0.5 = 0.55, plus base 0.5
    // is 1.05, times 100 gives 105.
    return (p / 10000.0f * level * previous * 0.5f + kBase[index]) * 100.0f;
}

float SkillExModel::EffectPower() const {
    return getEffectPow(BonusedLevel());
}

float SkillExModel::NextEffectPower() const {
    return getEffectPow(growth::WrapInt32(int64_t{BonusedLevel()} + 1));
}

BigInteger SkillExModel::GoldLevelupCost() const {
    if (_prvGoldLevelUpCount == GoldLevelUpCount) return _goldLevelupCost;
    BigInteger cost(-1);
    if (const auto* row = CostModel(); row && row->GoldNeed) {
        if (auto normal = NarmalSkillInfoModel()) cost = normal->GetLevelupCost(row->ConditionLevel);
    }
    _goldLevelupCost = cost;
    // Must be stamped before ItemLevelUp runs: that method calls back here, and the matching stamp
    // is what ends the mutual recursion.
    _prvGoldLevelUpCount = GoldLevelUpCount;
    ItemLevelUp();
    return _goldLevelupCost;
}

ItemData SkillExModel::ItemLevelUp() const {
    if (_itemLevelUp.Id >= 0 && _prvItemLevelUpCount == GoldLevelUpCount) return _itemLevelUp;
    const auto* row = CostModel();
    if (!row) return kNoItem;
    _itemLevelUp = row->Costitem;
    _prvItemLevelUpCount = GoldLevelUpCount;
    GoldLevelupCost();
    return _itemLevelUp;
}

bool SkillExModel::IsNormalSkillLevelUp() const {
    const auto* row = CostModel();
    auto normal = NarmalSkillInfoModel();
    return row && normal && normal->Level < row->ConditionLevel;
}

bool SkillExModel::IsLevelUpActivated() const {
    const auto* row = CostModel();
    auto normal = NarmalSkillInfoModel();
    // The mirror of IsNormalSkillLevelUp: at ConditionLevel 50, a normal skill at 49 may still
    // level, and at 50 this step opens instead. Without a row or a linked skill both return false.
    return row && normal && normal->Level >= row->ConditionLevel;
}

bool SkillExModel::CanLevelUp() const {
    if (!IsLevelUpActivated()) return false;
    const auto* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return false;
    const BigInteger gold = GoldLevelupCost();
    // A positive gold price decides alone; 0 or -1 falls through to the item, which counts only as
    // ENHANCE_STONE.
    if (gold > 0) return inventory->Gold >= gold;
    const ItemData item = ItemLevelUp();
    return item.Id >= 0 && item.ItemType == GameItemType::ENHANCE_STONE &&
           inventory->EnhanceStone >= item.Count;
}

int32_t SkillExModel::EnchantPer() const {
    const auto* row = CostModel();
    return row ? row->EnchantPer : 0;
}

bool SkillExModel::isUpgradeSuccess() const {
    const int64_t rate = EnchantPer();
    // A rate of 2500 (25%) gives a threshold of 250000. The 64-bit rate keeps the product from
    // overflowing, and a rate of 0 fails without a roll.
    return rate != 0 && engine::Random::Range(0, 1000000) < rate * 100;
}

} // namespace game
