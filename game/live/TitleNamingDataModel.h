// The naming-title table "balance_titlenaming": the title rows, how each condition type counts, and the
// groups the title screen shows as tabs. Enumerations read by name or by a number they define; any other
// text gives the first value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"
#include "game/model/RecordJson.h"
#include "game/shell/Enum.h"
#include "game/shell/JsonHelpers.h"

namespace game {

enum class TitleNamingConditionType {
    NONE = 0,
    STAGE_CLEAR = 1,
    TOWER_FLOOR = 2,
    PURGATORY_FLOOR = 3,
    RAID_COUNT = 4,
    ARENA_COUNT = 5,
    ARENA_DAILY_RANKING = 6,
    ARENA_SEASON_RANING = 7,
    ARENA_TOTAL_RANKING = 8,
    WEAPONE_COLLECTION = 9,
    CLASS_COLLECTION = 10,
    MERCENARY_COLLECTION = 11,
    PET_COLLECTION = 12,
    RELICI_COLLECTION = 13,
    LEGENDARYRELIC_COLLECTION = 14,
    RUNE_MERGE_COUNT = 15,
    MONSTER_KILL = 16,
    COSTUME_CLASS_BUY = 17,
    COSTUME_WEAPONE_BUY = 18,
    SUMMON_CLASS_COUNT = 19,
    SUMMON_WEAPONE_COUNT = 20,
    SUMMON_MERCENARY = 21,
    SUMMON_RUNE_COUNT = 22,
    SUMMON_AURA_COUNT = 23,
    GETITEM_WING = 24,
    GETITEM_WEAPONE = 25,
    GETITEM_CLASS = 26,
    GETITEM_MERCENARY = 27,
    GETITEM_PET = 28,
    ORB_COLLECTION = 29,
    SUMMON_ORB_COUNT = 30,
    MAXCOUNT = 31,
};
HALBERD_ENUM_NAMES(TitleNamingConditionType, NONE, STAGE_CLEAR, TOWER_FLOOR, PURGATORY_FLOOR, RAID_COUNT, ARENA_COUNT,
                   ARENA_DAILY_RANKING, ARENA_SEASON_RANING, ARENA_TOTAL_RANKING, WEAPONE_COLLECTION, CLASS_COLLECTION,
                   MERCENARY_COLLECTION, PET_COLLECTION, RELICI_COLLECTION, LEGENDARYRELIC_COLLECTION, RUNE_MERGE_COUNT,
                   MONSTER_KILL, COSTUME_CLASS_BUY, COSTUME_WEAPONE_BUY, SUMMON_CLASS_COUNT, SUMMON_WEAPONE_COUNT,
                   SUMMON_MERCENARY, SUMMON_RUNE_COUNT, SUMMON_AURA_COUNT, GETITEM_WING, GETITEM_WEAPONE, GETITEM_CLASS,
                   GETITEM_MERCENARY, GETITEM_PET, ORB_COLLECTION, SUMMON_ORB_COUNT, MAXCOUNT)

/// How reported values change a condition's progress, and which comparison meets the target.
enum class CALCULATION_TYPE { NONE = 0, ADD = 1, SAME = 2, COMPARE_BIGGER = 3, COMPARE_LESS = 4 };
HALBERD_ENUM_NAMES(CALCULATION_TYPE, NONE, ADD, SAME, COMPARE_BIGGER, COMPARE_LESS)

/// In progress, met with the reward waiting, or claimed.
enum class TitleNamingState { ING = 0, REWARD = 1, COMPLETE = 2 };
HALBERD_ENUM_NAMES(TitleNamingState, ING, REWARD, COMPLETE)

struct TitleNamingConditionInfo : ModelBase {
    TitleNamingConditionType ConditionType = TitleNamingConditionType::NONE;
    CALCULATION_TYPE ValueConditionType = CALCULATION_TYPE::NONE;
};
HALBERD_RECORD_WITH(TitleNamingConditionInfo,
                    record::Setter("ConditionName", [](R& r, std::string v) {
                        r.ConditionType = EnumHelper::Parse(v, TitleNamingConditionType::NONE);
                    }),
                    record::Setter("ValueCondition", [](R& r, std::string v) {
                        r.ValueConditionType = EnumHelper::Parse(v, CALCULATION_TYPE::NONE);
                    }))

struct TitleNamingGroupInfo : ModelBase {
    int32_t GroupIndex = 0;
    std::string NameKey;
    std::string Icon;
};
HALBERD_RECORD(TitleNamingGroupInfo, GroupIndex, NameKey, Icon)

struct TitleNamingDataModel : ModelBase {
    int32_t Index = 0;
    int32_t GroupIndex = 0;
    TitleNamingConditionType TitleConditionType = TitleNamingConditionType::NONE;
    /// The parameter an equality condition waits for; with the type it names the shared progress.
    int32_t TitleConditionValue = 0;
    CALCULATION_TYPE ValueConditionType = CALCULATION_TYPE::NONE;
    /// The target the progress is compared against.
    int64_t Value = 0;
    std::string TitleConditionText;
    /// The title's text key, also the key of the worn-title tag.
    std::string TitleText;
    GameItemType RewardItemType = GameItemType::None;
    int64_t RewardCount = 0;
    /// The condition info row of this title's type, linked when the table loads; none without one.
    std::optional<TitleNamingConditionInfo> ConditionInfo;

    std::string TitleConditionMainTypeName() const { return EnumName(TitleConditionType); }
    /// The calculation that applies: the condition info's, NONE without one.
    CALCULATION_TYPE Calculation() const {
        return ConditionInfo ? ConditionInfo->ValueConditionType : CALCULATION_TYPE::NONE;
    }
};
HALBERD_RECORD_WITH(TitleNamingDataModel,
                    HALBERD_FIELDS(Index, GroupIndex, TitleConditionValue, Value, TitleConditionText, TitleText,
                                   RewardCount),
                    record::Setter("TitleConditionMainTypeName", [](R& r, std::string v) {
                        r.TitleConditionType = EnumHelper::Parse(v, TitleNamingConditionType::NONE);
                    }),
                    record::Setter("ValueCondition", [](R& r, std::string v) {
                        r.ValueConditionType = EnumHelper::Parse(v, CALCULATION_TYPE::NONE);
                    }),
                    record::Setter("RewardItemName", [](R& r, std::string v) {
                        r.RewardItemType = EnumHelper::Parse(v, GameItemType::None);
                    }))

/// The title's condition is met by that progress: SAME once it counted, COMPARE_LESS at or below the
/// target (a rank), every other calculation at or above it.
inline bool TitleNamingMet(const TitleNamingDataModel& row, int64_t progress) {
    switch (row.Calculation()) {
    case CALCULATION_TYPE::SAME: return progress >= 1;
    case CALCULATION_TYPE::COMPARE_LESS: return progress <= row.Value;
    default: return progress >= row.Value;
    }
}

/// Links every title row to the first condition info row of its type.
inline void LinkConditionInfo(std::vector<TitleNamingDataModel>& rows, const std::vector<TitleNamingConditionInfo>& infos) {
    for (auto& row : rows) {
        row.ConditionInfo.reset();
        for (const auto& info : infos)
            if (info.ConditionType == row.TitleConditionType) {
                row.ConditionInfo = info;
                break;
            }
    }
}

/// The whole title data document; "Group" is optional.
struct TitleNamingTable : ModelBase {
    std::vector<TitleNamingDataModel> TitleNaming;
    std::vector<TitleNamingConditionInfo> ConditionInfo;
    std::vector<TitleNamingGroupInfo> Group;
};
HALBERD_RECORD(TitleNamingTable, TitleNaming, ConditionInfo, Group)

} // namespace game
