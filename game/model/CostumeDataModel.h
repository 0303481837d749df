// The costume table "balance_costume": body and weapon costumes with their base buff (fixed by the
// table) and the range of the additional buff a player rolls, the buff rows and grades, the kinds a
// part may roll, the shop's costume bundles and the settings row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/BalanceTable.h"
#include "game/model/Event_ID.h"
#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"
#include "game/model/PackageInData.h"

namespace game {

enum class COSTUME_BUFF {
    NONE = 0,
    ATTACK = 1,
    ITEM_FARMING = 2,
    BASE_GOLD = 3,
    FEVER_GOLD = 4,
    MOVE = 5,
    ATTACKSPEED = 6,
    CIRITICAL_ATTACK = 7,
    SUPER_ATTACK = 8,
    ULTRA_ATTACK = 9,
    HYPER_ATTACK = 10,
    SKILL_1 = 11,
    SKILL_2 = 12,
    SKILL_3 = 13,
    SKILLEX_1 = 14,
    SKILLEX_2 = 15,
    SKILLEX_3 = 16,
    MAX_CNT = 17,
    Body_BuffTypes = 101,
    Weapon_BuffTypes = 102,
};
HALBERD_ENUM_NAMES(COSTUME_BUFF, NONE, ATTACK, ITEM_FARMING, BASE_GOLD, FEVER_GOLD, MOVE, ATTACKSPEED,
                   CIRITICAL_ATTACK, SUPER_ATTACK, ULTRA_ATTACK, HYPER_ATTACK, SKILL_1, SKILL_2, SKILL_3,
                   SKILLEX_1, SKILLEX_2, SKILLEX_3, MAX_CNT, Body_BuffTypes, Weapon_BuffTypes)

enum class COSTUMETYPE { Body = 0, Weapon = 1 };
HALBERD_ENUM_NAMES(COSTUMETYPE, Body, Weapon)

struct CostumeSettingData : ModelBase {
    /// How many owned costumes may hold an additional buff of the same kind; 0: no limit.
    int32_t LimitedMaxCount_AddBuff = 0;
};
HALBERD_RECORD(CostumeSettingData, LimitedMaxCount_AddBuff)

/// A grade of a rolled additional buff.
struct CostumeBuffRatingData : ModelBase {
    int32_t id = 0;
    int32_t probability = 0;
    int32_t minValue = 0;
    int32_t maxValue = 0;

    /// The grade letter of "0SABCDE" in its colour tag; empty below 1 and above 6.
    static std::string GetBuffRatingToString(int idx);
};
HALBERD_RECORD(CostumeBuffRatingData, id, probability, minValue, maxValue)

struct CostumeBuffData : ModelBase {
    int32_t buffId = 0;
    COSTUME_BUFF BuffType = COSTUME_BUFF::NONE;
    float minValue = 0;
    float maxValue = 0;

    /// True for NONE and every kind above SKILLEX_3.
    static bool IsNoneBuff(COSTUME_BUFF buff);
};
HALBERD_RECORD_WITH(CostumeBuffData, HALBERD_FIELDS(buffId, BuffType, minValue, maxValue),
                    record::Parsed("buffTypeId", &R::BuffType))

/// Set from the catalog item's custom data: the live event a costume belongs to.
struct CostumeCustomData : ModelBase {
    Event_ID EventId = Event_ID::None;
};
HALBERD_RECORD_WITH(CostumeCustomData, HALBERD_FIELDS(EventId), record::Parsed("EVENTID", &R::EventId))

struct CostumeData : ModelBase {
    int32_t index = 0;
    std::string ItemId;
    int32_t CostType = 0;
    std::string CostId;
    int32_t CostValue = 0;
    CostumeCustomData CostomData;
    COSTUME_BUFF BsBuffType = COSTUME_BUFF::NONE;
    float bsBuffRate = 0;
    COSTUME_BUFF AddBuffType = COSTUME_BUFF::NONE;
    float addBuffMin = 0;
    float addBuffMax = 0;
    GameItemType AddBuffCostType = GameItemType::None;
    int32_t addBuffCostValue = 0;
    COSTUMETYPE CostumeType = COSTUMETYPE::Body;
    float BSBuffValue = 0;
};
HALBERD_RECORD_WITH(CostumeData,
                    HALBERD_FIELDS(index, ItemId, CostType, CostId, CostValue, CostomData, BsBuffType,
                                   bsBuffRate, AddBuffType, addBuffMin, addBuffMax, AddBuffCostType,
                                   addBuffCostValue, CostumeType, BSBuffValue),
                    record::Parsed("bsBuffType", &R::BsBuffType),
                    record::Parsed("addBuffType", &R::AddBuffType),
                    record::Parsed("addBuffCostType", &R::AddBuffCostType))

/// The buff kinds an additional buff may take on body and on weapon costumes.
struct CostumePartBuffTypeGroup : ModelBase {
    std::vector<COSTUME_BUFF> _body_BuffTypes;
    std::vector<COSTUME_BUFF> _weapon_BuffTypes;

    static std::vector<COSTUME_BUFF> ParseNames(const std::vector<std::string>& names);
};
HALBERD_RECORD_WITH(CostumePartBuffTypeGroup,
                    record::Setter("Body_BuffTypes",
                                   [](R& r, std::vector<std::string> v) {
                                       r._body_BuffTypes = R::ParseNames(v);
                                   }),
                    record::Setter("Weapon_BuffTypes", [](R& r, std::vector<std::string> v) {
                        r._weapon_BuffTypes = R::ParseNames(v);
                    }))

struct CostumeDataModel : ModelBase {
    std::vector<CostumeSettingData> _setting;
    std::vector<CostumeBuffRatingData> BuffRating;
    std::vector<CostumeBuffData> BuffList;
    BalanceTable<CostumeData> CostumeBody;
    BalanceTable<CostumeData> CostumeWeapon;
    std::vector<PackageInData> BundlePackage;
    std::vector<CostumePartBuffTypeGroup> BuffTypes;

    /// The largest maxValue of BuffList plus 1, set by Refresh.
    static inline float MAX_VALUE = 0;

    /// The first settings row, or null when there is none.
    const CostumeSettingData* Setting() const { return _setting.empty() ? nullptr : &_setting.front(); }
    /// The derived values after loading: each costume's part and base buff value, MAX_VALUE.
    void Refresh();
    void costumeDataSetting(CostumeData& costumeData, COSTUMETYPE costumeType) const;
};
HALBERD_RECORD(CostumeDataModel, _setting, BuffRating, BuffList, CostumeBody, CostumeWeapon, BundlePackage,
               BuffTypes)

} // namespace game
