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
    /// Base + Multiple × (level − 1) of the tier's value row, rounded half to even; 0 without a row.
    BigInteger GetBasicAttackPower() const;
    /// The same at the next level.
    BigInteger GetNextBasicAttackPower() const;
    /// Sets the type from its name; a name of no type gives NONE.
    void TypeName(std::string_view name) {
        Type = EnumFromName<BasicAttackType>(name).value_or(BasicAttackType::NONE);
    }

private:
    mutable int32_t _level = 0;
    BigInteger Power(int32_t steps) const;
};
HALBERD_RECORD_WITH(BasicAttackUpgradeInfoModel, HALBERD_FIELDS(Type), record::Parsed("TypeName", &R::Type))

} // namespace game
