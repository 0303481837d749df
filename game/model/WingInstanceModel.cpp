/*
 * Builds an owned wing from its id and stat ranks, given directly or as JSON in custom data, and
 * resolves those ranks to bonus values through the balance table. Whether the wing is equipped is
 * worked out once, in the constructors, from the live inventory. The bonus values are looked up
 * anew on each call and read 0 without balance data.
 */
#include "game/model/WingInstanceModel.h"

#include <utility>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/HeldBonuses.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

template <class T> void ReadStatInfo(T& target, const std::string& text, std::string_view wingId) {
    // Parsing into a fresh object keeps a failed parse from leaving the target half filled: it
    // logs a warning and the old value stays.
    T fresh;
    auto status = FromJson(fresh, text);
    if (!status) {
        Debug::LogWarning("WingInstanceModel: custom data of " + std::string(wingId) + ": " + status.error);
        return;
    }
    target = std::move(fresh);
}

} // namespace

WingInstanceModel::WingInstanceModel(std::string wingId, WingOwnedStatBonusModel owned,
                                     WingEquipmentStatBonusModel equipment)
    : WingId(std::move(wingId)), WingOwnedStatBonusInfo(std::move(owned)),
      WingEquipmentStatBonusInfo(std::move(equipment)) {
    // Reads the member, since the parameter has been moved from. The result is a snapshot that
    // does not follow a later change of the inventory's WingIndex.
    IsEquipment = GetEquipmentValue(WingId);
}

WingInstanceModel::WingInstanceModel(std::string wingId, const std::map<std::string, std::string>* customData)
    : WingId(std::move(wingId)) {
    if (customData) {
        for (const auto& [key, text] : *customData) {
            if (key == "OwnedStatInfo") ReadStatInfo(WingOwnedStatBonusInfo, text, WingId);
            else if (key == "EquipmentStatInfo") ReadStatInfo(WingEquipmentStatBonusInfo, text, WingId);
        }
    }
    IsEquipment = GetEquipmentValue(WingId);
}

std::string WingInstanceModel::EquippedWingId(int32_t wingIndex, bool isQA) {
    // Ids count from 1 with at least two digits: index 0 gives "wing_01", 9 gives "wing_10" and -1
    // gives "wing_00". Widening first keeps the +1 from overflowing.
    const int64_t n = static_cast<int64_t>(wingIndex) + 1;
    std::string number = n <= 0 ? "00" : n < 10 ? "0" + std::to_string(n) : std::to_string(n);
    return (isQA ? "wingQA_" : "wing_") + number;
}

bool WingInstanceModel::GetEquipmentValue(std::string_view wingId) {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return false;
    return wingId == EquippedWingId(inventory->WingIndex, ServerNetworkManager::isQA());
}

const WingInfoModel* WingInstanceModel::FindRank(std::string_view rank) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    // The returned pointer does not own the row, so the methods below read their value at once and
    // do not store it.
    return balance->WingInfoList.FindFirst([&](const WingInfoModel& row) { return row.Rank == rank; }).get();
}

int32_t WingInstanceModel::OwnedStatBonus1Value() const {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? WingOwnedAttackValue(WingOwnedStatBonusInfo, balance->WingInfoList) : 0;
}

int32_t WingInstanceModel::OwnedStatBonus2Value() const {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? WingOwnedGoldValue(WingOwnedStatBonusInfo, balance->WingInfoList) : 0;
}

int32_t WingInstanceModel::EquipmentStatBonus1Value() const {
    // A rank without a row gives 0, the same as a row whose bonus is 0.
    const WingInfoModel* row = FindRank(EquipmentStatBonus1Rank());
    return row ? row->EquipmentStatBonus1 : 0;
}

int32_t WingInstanceModel::EquipmentStatBonus2Value() const {
    const WingInfoModel* row = FindRank(EquipmentStatBonus2Rank());
    return row ? row->EquipmentStatBonus2 : 0;
}

int32_t WingInstanceModel::EquipmentStatBonus3Value() const {
    const WingInfoModel* row = FindRank(EquipmentStatBonus3Rank());
    return row ? row->EquipmentStatBonus3 : 0;
}

} // namespace game
