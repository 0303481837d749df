// One basic-attack tier of the profile: its type and level. A level of 0 or less reads one higher
// and keeps that, so a tier never reports level 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/model/BasicAttackType.h"
#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"

namespace game {

class BasicAttackUpgradeInfoModel : public ModelBase {
public:
    BasicAttackType Type = BasicAttackType::NONE;

    int32_t Level() const {
        if (_level <= 0) ++_level;
        return _level;
    }
    void Level(int32_t value) { _level = value; }
    /// Sets the type from its name; a name of no type gives NONE.
    void TypeName(std::string_view name) {
        Type = EnumFromName<BasicAttackType>(name).value_or(BasicAttackType::NONE);
    }

    /// Base + rounded(Multiple x (Level - 1)) from the tier's value row; 0 without a row.
    BigInteger GetBasicAttackPower() const;
    /// The same at the next level.
    BigInteger GetNextBasicAttackPower() const;
    /// The required-gold ladder at 42 levels per tier from the tier's start column; -1 past its end.
    BigInteger GetUpgradePrice() const;
    /// a + (b - a) * (c * 100000) / 4200000.
    static BigInteger BaseAttackGoldLerp(const BigInteger& a, const BigInteger& b, int32_t c);
    /// The ultimate, hyper, exceed and unlimited tiers wait for the chance of the tier before them to
    /// reach 1 (super, ultimate, hyper, exceed chance of the live profile).
    bool CheckLock() const;
    /// Level at or above the remote setting MaxBasicAttackStatLevel.
    bool IsMaxLevel() const;

private:
    mutable int32_t _level = 0;
};
HALBERD_RECORD_WITH(BasicAttackUpgradeInfoModel, HALBERD_FIELDS(Type), record::Parsed("TypeName", &R::Type))

} // namespace game
