// The ranges of balance-row values that only make sense in them: powers, prices, counts, weights and
// chances. A value outside its range is logged naming the document, row and field, and its text marked
// as no number, so every formula that reads it falls back as for any unreadable text (a value reads 0,
// a price reads as no price): a bad row never takes gold, damage or items away from the player.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "game/model/BalanceTable.h"
#include "game/model/ClassInfoModel.h"
#include "game/model/EchoInfoModel.h"
#include "game/model/GoldInfoModel.h"
#include "game/model/MercenaryInfoModel.h"
#include "game/model/PetInfoModel.h"
#include "game/model/SkillInfoModel.h"
#include "game/model/StageInfoModel.h"
#include "game/model/TrophyInfoModel.h"
#include "game/model/WeaponInfoModel.h"

namespace game::rowranges {

template <class T> struct Rule {
    const char* field;
    std::string T::*text;
    double min;
    double max;
};

constexpr double kUnbounded = std::numeric_limits<double>::max();

/// Marks `text` when it reads as a number outside [min, max] (or not finite) and logs why; true if so.
bool Mark(std::string& text, std::string_view table, size_t index, std::string_view id, std::string_view field,
          double min, double max);

// ---- the ranges, by row type ---------------------------------------------------------------------------
template <class T> std::span<const Rule<T>> Rules() { return {}; }

template <> inline std::span<const Rule<ClassInfoModel>> Rules<ClassInfoModel>() {
    using R = ClassInfoModel;
    static const Rule<R> rules[] = {{"GoldPower", &R::GoldPower, 0, kUnbounded},
                                    {"BerserkPower", &R::BerserkPower, 0, kUnbounded},
                                    {"AttackSpeedPower", &R::AttackSpeedPower, 0, kUnbounded},
                                    {"LevelupCost", &R::LevelupCost, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<WeaponInfoModel>> Rules<WeaponInfoModel>() {
    using R = WeaponInfoModel;
    static const Rule<R> rules[] = {{"AttackPower", &R::AttackPower, 0, kUnbounded},
                                    {"LevelupCost", &R::LevelupCost, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<MercenaryInfoModel>> Rules<MercenaryInfoModel>() {
    using R = MercenaryInfoModel;
    static const Rule<R> rules[] = {{"AttackPower", &R::AttackPower, 0, kUnbounded},
                                    {"MercenaryAttackPower", &R::MercenaryAttackPower, 0, kUnbounded},
                                    {"LevelupCost", &R::LevelupCost, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<EchoInfoModel>> Rules<EchoInfoModel>() {
    using R = EchoInfoModel;
    static const Rule<R> rules[] = {{"AttackPower", &R::AttackPower, 0, kUnbounded},
                                    {"AllcriticalPower", &R::AllcriticalPower, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<PetInfoModel>> Rules<PetInfoModel>() {
    using R = PetInfoModel;
    static const Rule<R> rules[] = {{"EffectPower", &R::EffectPower, 0, kUnbounded},
                                    {"GoldLevelupCost", &R::GoldLevelupCost, 0, kUnbounded},
                                    {"HeartLevelupCost", &R::HeartLevelupCost, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<TrophyInfoModel>> Rules<TrophyInfoModel>() {
    using R = TrophyInfoModel;
    static const Rule<R> rules[] = {{"EffectPower", &R::EffectPower, 0, kUnbounded},
                                    {"HeartLevelupCost", &R::HeartLevelupCost, 0, kUnbounded},
                                    {"SummonPower", &R::SummonPower, 0, kUnbounded}};
    return rules;
}
template <> inline std::span<const Rule<SkillInfoModel>> Rules<SkillInfoModel>() {
    using R = SkillInfoModel;
    static const Rule<R> rules[] = {{"EffectPower", &R::EffectPower, 0, kUnbounded}};
    return rules;
}
// Stage drops: chances are drawn against a number in [0, 1]; counts are added to the inventory.
template <> inline std::span<const Rule<StageInfoModel>> Rules<StageInfoModel>() {
    using R = StageInfoModel;
    static const Rule<R> rules[] = {{"Hp", &R::Hp, 0, kUnbounded},
                                    {"FarmChance", &R::FarmChance, 0, 1},
                                    {"ScrollChance", &R::ScrollChance, 0, 1},
                                    {"ScrollCount", &R::ScrollCount, 0, kUnbounded},
                                    {"EStoneChance", &R::EStoneChance, 0, 1},
                                    {"EStoneCount", &R::EStoneCount, 0, kUnbounded}};
    return rules;
}
// Gold rewards and upgrade prices.
template <> inline std::span<const Rule<GoldInfoModel>> Rules<GoldInfoModel>() {
    using R = GoldInfoModel;
    static const Rule<R> rules[] = {{"Value", &R::Value, 0, kUnbounded}};
    return rules;
}

/// Checks every ranged value of a table just read as `table` ("document.member").
template <class T> void Check(std::string_view table, BalanceTable<T>& rows) {
    const auto rules = Rules<T>();
    if (rules.empty()) return;
    size_t index = 0;
    for (const auto& row : rows) {
        std::string_view id;
        if constexpr (requires { row->Id; }) id = row->Id;
        for (const Rule<T>& rule : rules)
            Mark((*row).*rule.text, table, index, id, rule.field, rule.min, rule.max);
        ++index;
    }
}

} // namespace game::rowranges
