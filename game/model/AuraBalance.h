// Rows of the aura table "banlance_aura": one aura kind with its six stat lines (base, growth per
// reinforce level, final bonus) and the success rate of reinforcing from each level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

class AuraInstanceModel;

enum class EAURASTATE {
    BASEATTACK = 0,
    CRITICAL = 1,
    SUPER = 2,
    UTIMATE = 3,
    HYPER = 4,
    GOLD = 5,
    MaxCnt = 6
};
HALBERD_ENUM_NAMES(EAURASTATE, BASEATTACK, CRITICAL, SUPER, UTIMATE, HYPER, GOLD, MaxCnt)

struct AuraBalance : ModelBase {
    static constexpr size_t kStates = static_cast<size_t>(EAURASTATE::MaxCnt);

    int32_t Index = 0;
    int32_t Rank = 0;
    std::string ItemId;
    /// Highest reinforce level; -1: no cap.
    int32_t reinfoceMaxLevel = 0;
    std::string CostType;
    int32_t costValue = 0;
    std::array<float, kStates> BaseState{};
    std::array<float, kStates> AddState{};
    std::array<float, kStates> FinalState{};

    /// A stat line at reinforce level L: BaseState + AddState × (L − 1); 0 for a line out of range.
    float StateAtLevel(EAURASTATE state, int32_t level) const;
    /// The player's owned aura of this row's ItemId, looked up in the live owned-aura list on every
    /// read; null when the player has none.
    std::shared_ptr<AuraInstanceModel> OwnModel() const;
};
HALBERD_RECORD_WITH(AuraBalance,
                    HALBERD_FIELDS(Index, Rank, ItemId, reinfoceMaxLevel, CostType, costValue, BaseState,
                                   AddState, FinalState),
                    record::Parsed("ReinforceMaxLevel", &R::reinfoceMaxLevel),
                    record::Parsed("CostValue", &R::costValue),
                    record::Parsed(
                        "BaseAttackPer", [](R& r) -> auto& { return r.BaseState[0]; }),
                    record::Parsed(
                        "CriticalAttackPer", [](R& r) -> auto& { return r.BaseState[1]; }),
                    record::Parsed(
                        "SuperAttackPer", [](R& r) -> auto& { return r.BaseState[2]; }),
                    record::Parsed(
                        "UltimateAttackPer", [](R& r) -> auto& { return r.BaseState[3]; }),
                    record::Parsed(
                        "HyperAttackPer", [](R& r) -> auto& { return r.BaseState[4]; }),
                    record::Parsed(
                        "GoldPower", [](R& r) -> auto& { return r.BaseState[5]; }),
                    record::Parsed(
                        "AddBaseAttackPer", [](R& r) -> auto& { return r.AddState[0]; }),
                    record::Parsed(
                        "AddCriticalAttackPer", [](R& r) -> auto& { return r.AddState[1]; }),
                    record::Parsed(
                        "AddSuperAttackPer", [](R& r) -> auto& { return r.AddState[2]; }),
                    record::Parsed(
                        "AddUltimateAttackPer", [](R& r) -> auto& { return r.AddState[3]; }),
                    record::Parsed(
                        "AddHyperAttackPer", [](R& r) -> auto& { return r.AddState[4]; }),
                    record::Parsed(
                        "AddGoldPower", [](R& r) -> auto& { return r.AddState[5]; }),
                    record::Parsed(
                        "FinalBaseAttackPer", [](R& r) -> auto& { return r.FinalState[0]; }),
                    record::Parsed(
                        "FinalCriticalAttackPer", [](R& r) -> auto& { return r.FinalState[1]; }),
                    record::Parsed(
                        "FinalSuperAttackPer", [](R& r) -> auto& { return r.FinalState[2]; }),
                    record::Parsed(
                        "FinalUltimateAttackPer", [](R& r) -> auto& { return r.FinalState[3]; }),
                    record::Parsed(
                        "FinalHyperAttackPer", [](R& r) -> auto& { return r.FinalState[4]; }),
                    record::Parsed(
                        "FinalGoldPower", [](R& r) -> auto& { return r.FinalState[5]; }))

/// Row L − 1 belongs to reinforce level L: the success chance in hundredths of a percent; 0 or less:
/// that level cannot be reinforced.
struct AuraReinforceRate : ModelBase {
    int32_t level = 0;
    int32_t reinfoceRate = 0;
};
HALBERD_RECORD_WITH(AuraReinforceRate, HALBERD_FIELDS(level, reinfoceRate),
                    record::Parsed("Level", &R::level), record::Parsed("ReinfoceRate", &R::reinfoceRate))

} // namespace game
