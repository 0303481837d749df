// The knight-road table "balance_knightroad": the promotion levels (name, torch cap, ember cost) and
// the stats of each promotion level (two rank-up stats and the five torch slots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

enum class KnightRoadOption { NONE = 0, ATTACK = 1, ALL_CIRITICAL_ATTACK = 2 };
HALBERD_ENUM_NAMES(KnightRoadOption, NONE, ATTACK, ALL_CIRITICAL_ATTACK)

enum class TorchOption {
    NONE = -1,
    ATTACK = 0,
    CIRITICAL_ATTACK = 1,
    BASE_GOLD = 2,
    BOSS_DAMAGEUP = 3,
    SKILL_DAMAGEUP = 4,
    MAX_CNT = 5
};
HALBERD_ENUM_NAMES(TorchOption, NONE, ATTACK, CIRITICAL_ATTACK, BASE_GOLD, BOSS_DAMAGEUP, SKILL_DAMAGEUP,
                   MAX_CNT)

/// One promotion level, in level order.
struct KnightRoadPromotionModel : ModelBase {
    int32_t Id = 0;
    std::string NameTextID;
    /// Highest torch level inside this promotion.
    int32_t TorchMaxLevel = 0;
    /// Sky embers to reach the next promotion.
    int32_t EmberCost = 0;
};
HALBERD_RECORD_WITH(KnightRoadPromotionModel, HALBERD_FIELD(Id).Key("id"),
                    HALBERD_FIELD(NameTextID).Key("nameTextID"),
                    HALBERD_FIELD(TorchMaxLevel).Key("torchMaxLevel"),
                    HALBERD_FIELD(EmberCost).Key("emberCost"))

/// The stats of one promotion level (row p − 1 belongs to promotion level p), values in percent.
struct KnightRoadReinforceModel : ModelBase {
    std::string RankUpStat1;
    std::string RankUpStat2;
    double RankUpStat1Start = 0;
    double RankUpStat2Start = 0;
    std::string TorchStat1;
    std::string TorchStat2;
    std::string TorchStat3;
    std::string TorchStat4;
    std::string TorchStat5;
    int32_t TorchStat1Start = 0;
    int32_t TorchStat2Start = 0;
    double TorchStat3Start = 0; // the third slot alone is a float
    int32_t TorchStat4Start = 0;
    int32_t TorchStat5Start = 0;
    double TorchStatAdd1 = 0;
    double TorchStatAdd2 = 0;
    double TorchStatAdd3 = 0;
    double TorchStatAdd4 = 0;
    double TorchStatAdd5 = 0;
};
HALBERD_RECORD_WITH(
    KnightRoadReinforceModel, HALBERD_FIELD(RankUpStat1).Key("rankUpStat1"),
    HALBERD_FIELD(RankUpStat2).Key("rankUpStat2"), HALBERD_FIELD(RankUpStat1Start).Key("rankUpStat1Start"),
    HALBERD_FIELD(RankUpStat2Start).Key("rankUpStat2Start"), HALBERD_FIELD(TorchStat1).Key("torchStat1"),
    HALBERD_FIELD(TorchStat2).Key("torchStat2"), HALBERD_FIELD(TorchStat3).Key("torchStat3"),
    HALBERD_FIELD(TorchStat4).Key("torchStat4"), HALBERD_FIELD(TorchStat5).Key("torchStat5"),
    HALBERD_FIELD(TorchStat1Start).Key("torchStat1Start"),
    HALBERD_FIELD(TorchStat2Start).Key("torchStat2Start"),
    HALBERD_FIELD(TorchStat3Start).Key("torchStat3Start"),
    HALBERD_FIELD(TorchStat4Start).Key("torchStat4Start"),
    HALBERD_FIELD(TorchStat5Start).Key("torchStat5Start"), HALBERD_FIELD(TorchStatAdd1).Key("torchStatAdd1"),
    HALBERD_FIELD(TorchStatAdd2).Key("torchStatAdd2"), HALBERD_FIELD(TorchStatAdd3).Key("torchStatAdd3"),
    HALBERD_FIELD(TorchStatAdd4).Key("torchStatAdd4"), HALBERD_FIELD(TorchStatAdd5).Key("torchStatAdd5"))

struct KnightRoadModel : ModelBase {
    std::vector<KnightRoadPromotionModel> PromotionInfo;
    std::vector<KnightRoadReinforceModel> ReinforceInfo;

    /// The stats row of a promotion level: levels beyond the table use its last row; null below 1 or
    /// when the table is empty.
    const KnightRoadReinforceModel* ReinforceRow(int32_t promotionLevel) const;
    /// The rank-up stat of the promotion level as a factor (percent ÷ 100, 2 decimals, halves to even);
    /// 1 for other options and when the level has no row.
    double GetPowerValue(KnightRoadOption option, int32_t promotionLevel) const;
};
// The document names the two lists "KnightRoad" and "KnightRoadStat".
HALBERD_RECORD_WITH(KnightRoadModel, HALBERD_FIELDS(PromotionInfo, ReinforceInfo),
                    record::Setter("KnightRoad",
                                   [](R& r, std::vector<KnightRoadPromotionModel> v) {
                                       r.PromotionInfo = std::move(v);
                                   }),
                    record::Setter("KnightRoadStat", [](R& r, std::vector<KnightRoadReinforceModel> v) {
                        r.ReinforceInfo = std::move(v);
                    }))

} // namespace game
