// A row of the gold tables: the upgrade price ladder (RequiredGoldInfo) and the stage gold rewards
// (RewardGoldInfo). The value is a large decimal text shifted by MultiValue.
#pragma once

#include <optional>
#include <string>

#include "game/model/LargeValue.h"
#include "game/model/ModelBase.h"

namespace game {

struct GoldInfoModel : ModelBase {
    std::string Tier;
    std::string Value;
    std::string MultiValue = "0";

    /// The value as a big integer, cached once non-zero; 0 (with an error line) when a text is no number.
    BigInteger FinalValue() const;
    /// The same, nullopt when a text is no number.
    std::optional<BigInteger> TryFinalValue() const;
    /// Sets the cache directly (rows made by interpolation never parse their texts).
    void SetFinalValue(BigInteger value) { _finalValue.Assign(std::move(value)); }

private:
    mutable LargeValueCache _finalValue;
};
HALBERD_RECORD(GoldInfoModel, Tier, Value, MultiValue)

} // namespace game
