// The device-side wing rules: rerolling a wing's unlocked stats for gems and upgrading the wing body
// for feathers. Each is decided and paid here and returns a result record that the wing screens
// journal and commit to the backend in batches. Keeps no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/BalanceTable.h"
#include "game/model/ModelBase.h"
#include "game/model/WingInfoModel.h"
#include "game/model/WingInstanceModel.h"

namespace game {

struct ResetWingStatArgs : ModelBase {
    std::string targetWingId;
    bool isLockOwnedStat1 = false;
    bool isLockOwnedStat2 = false;
    bool isLockEquipmentStat1 = false;
    bool isLockEquipmentStat2 = false;
    bool isLockEquipmentStat3 = false;
};
HALBERD_RECORD(ResetWingStatArgs, targetWingId, isLockOwnedStat1, isLockOwnedStat2, isLockEquipmentStat1,
               isLockEquipmentStat2, isLockEquipmentStat3)

struct IResetWingStat : ModelBase {
    bool error = true; // until the reroll succeeded
    std::string targetWingId;
    int32_t requiredGem = 0;
    WingOwnedStatBonusModel WingOwnedStatBonusInfo;
    WingEquipmentStatBonusModel WingEquipmentStatBonusInfo;
};
HALBERD_RECORD(IResetWingStat, error, targetWingId, requiredGem, WingOwnedStatBonusInfo, WingEquipmentStatBonusInfo)

struct IUpgradeWingBody : ModelBase {
    bool error = true;
    int32_t previousLevel = 0;
    int32_t updatedLevel = 0;
    bool isUpgradeSuccess = false;
    int32_t requiredFeather = 0;
};
HALBERD_RECORD(IUpgradeWingBody, error, previousLevel, updatedLevel, isUpgradeSuccess, requiredFeather)

struct IResetOwnedStat : ModelBase {
    std::string rank;
    std::string subRank; // one digit
};
HALBERD_RECORD(IResetOwnedStat, rank, subRank)

struct SummonListInfo : ModelBase {
    std::string rank;
    int32_t summonPower = 0; // weight of this rank and every rank after it
};
HALBERD_RECORD(SummonListInfo, rank, summonPower)

class Internal_Wing {
public:
    /// One upgrade try of the wing body; the caller applies updatedLevel. Failures change nothing.
    IUpgradeWingBody UpgradeWingBody();
    /// Rerolls the unlocked stats of an owned wing and pays with gems; failures change nothing.
    IResetWingStat ResetWingStat(const ResetWingStatArgs& args);

    /// A rank letter and a sub-rank from the rank list's weights ("E" and 0 when none is drawn).
    IResetOwnedStat GetResetOwnedStat(const BalanceTable<WingInfoModel>& rankList);
    /// A rank letter from the rank list's weights ("E" when none is drawn).
    std::string GetResetEquipmentStat(const BalanceTable<WingInfoModel>& rankList);

private:
    /// The drawn row, or null when the draw falls past every weight.
    const WingInfoModel* DrawRank(const BalanceTable<WingInfoModel>& rankList);
};

} // namespace game
