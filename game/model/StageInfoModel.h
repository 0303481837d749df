// A row of the stage table: monster hit points, gold reward tier and drops of one stage.
#pragma once

#include <optional>
#include <string>

#include "game/model/LargeValue.h"
#include "game/model/ModelBase.h"

namespace game {

struct StageInfoModel : ModelBase {
    std::string Id;
    std::string RegionId;
    std::string Size;
    std::string Hp;
    std::string MultiValue = "0";
    std::string RewardTier;
    std::string FarmItem;
    std::string FarmItemIndex;
    std::string FarmChance;
    std::string ScrollRank;
    std::string ScrollCount = "0";
    std::string ScrollChance = "0";
    std::string EStoneCount = "0";
    std::string EStoneChance = "0";

    /// The monster hit points, cached once non-zero; 0 (with an error line) when a text is no number.
    BigInteger FinalHP() const;
    /// The same, nullopt when a text is no number.
    std::optional<BigInteger> TryFinalHP() const;
    /// Sets the cache directly (stages made by interpolation never parse their texts).
    void SetFinalHP(BigInteger value) { _finalHP.Assign(std::move(value)); }

private:
    mutable LargeValueCache _finalHP;
};
HALBERD_RECORD(StageInfoModel, Id, RegionId, Size, Hp, MultiValue, RewardTier, FarmItem, FarmItemIndex, FarmChance,
               ScrollRank, ScrollCount, ScrollChance, EStoneCount, EStoneChance)

} // namespace game
