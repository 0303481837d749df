// An owned wing: two owned stats (a rank letter and a sub-rank 0-3 each, active while owned) and three
// equipment stats (a rank letter each, active while equipped). The values come from the wing rank rows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/model/ModelBase.h"
#include "game/model/WingInfoModel.h"

namespace game {

struct WingOwnedStatBonusModel : ModelBase {
    std::string Stat1Rank = "E";
    int32_t Stat1SubRank = 0;
    std::string Stat2Rank = "E";
    int32_t Stat2SubRank = 0;
};
HALBERD_RECORD(WingOwnedStatBonusModel, Stat1Rank, Stat1SubRank, Stat2Rank, Stat2SubRank)

struct WingEquipmentStatBonusModel : ModelBase {
    std::string Stat1Rank = "E";
    std::string Stat2Rank = "E";
    std::string Stat3Rank = "E";
};
HALBERD_RECORD(WingEquipmentStatBonusModel, Stat1Rank, Stat2Rank, Stat3Rank)

class WingInstanceModel : public ModelBase {
public:
    WingInstanceModel() = default;
    /// Keeps the id and both stat records; equipped when the inventory's wing index names this id.
    WingInstanceModel(std::string wingId, WingOwnedStatBonusModel owned, WingEquipmentStatBonusModel equipment);
    /// Every rank "E", then "OwnedStatInfo" and "EquipmentStatInfo" of the custom data (JSON texts). A
    /// text that does not read is named in the log and its record keeps the defaults.
    WingInstanceModel(std::string wingId, const std::map<std::string, std::string>* customData);

    std::string WingId;
    bool IsEquipment = false;
    WingOwnedStatBonusModel WingOwnedStatBonusInfo;
    WingEquipmentStatBonusModel WingEquipmentStatBonusInfo;

    /// The id of the wing the index selects: "wing_" (or "wingQA_" on test projects) and index + 1 as
    /// two digits ("00" for no wing).
    static std::string EquippedWingId(int32_t wingIndex, bool isQA);
    /// Whether that wing id is the live inventory's equipped wing.
    static bool GetEquipmentValue(std::string_view wingId);

    const std::string& OwnedStatBonus1Rank() const { return WingOwnedStatBonusInfo.Stat1Rank; }
    int32_t OwnedStatBonus1SubRank() const { return WingOwnedStatBonusInfo.Stat1SubRank; }
    const std::string& OwnedStatBonus2Rank() const { return WingOwnedStatBonusInfo.Stat2Rank; }
    int32_t OwnedStatBonus2SubRank() const { return WingOwnedStatBonusInfo.Stat2SubRank; }
    const std::string& EquipmentStatBonus1Rank() const { return WingEquipmentStatBonusInfo.Stat1Rank; }
    const std::string& EquipmentStatBonus2Rank() const { return WingEquipmentStatBonusInfo.Stat2Rank; }
    const std::string& EquipmentStatBonus3Rank() const { return WingEquipmentStatBonusInfo.Stat3Rank; }

    // Values from the first rank row of the stat's letter; 0 when no row has it.
    int32_t OwnedStatBonus1Value() const;
    int32_t OwnedStatBonus2Value() const;
    int32_t EquipmentStatBonus1Value() const;
    int32_t EquipmentStatBonus2Value() const;
    int32_t EquipmentStatBonus3Value() const;

    /// The first rank row of that letter in the balance list, or null.
    static const WingInfoModel* FindRank(std::string_view rank);
};
HALBERD_RECORD(WingInstanceModel, WingId, IsEquipment, WingOwnedStatBonusInfo, WingEquipmentStatBonusInfo)

} // namespace game
