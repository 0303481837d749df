// Rows of the purgatory table "balance_purgatory" (battle time, boss floors with their hit points and
// rewards) and the player's purgatory state from the backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/GameItemType.h"
#include "game/model/LargeValue.h"
#include "game/model/ModelBase.h"

namespace game {

struct PurgatoryConfigModel : ModelBase {
    /// Seconds of a purgatory battle, a float text.
    std::string LimitTime;
};
HALBERD_RECORD(PurgatoryConfigModel, LimitTime)

struct PurgatoryStageInfoModel : ModelBase {
    std::string Id;
    std::string BossHp;
    std::string MultiValue;
    GameItemType _rewardItemId = GameItemType::None;
    std::string RewardItemCount;
    GameItemType _firstClearItemId = GameItemType::None;
    std::string FirstClearItemCount;
    std::string BossId;
    std::string Scale;

    /// The boss's hit points from BossHp shifted by MultiValue, computed once and kept; 0 (after the
    /// row's error line) when the texts are no number.
    BigInteger FinalBossHp() const;
    /// The same, nullopt when the texts are no number.
    std::optional<BigInteger> TryFinalBossHp() const;

private:
    mutable LargeValueCache _finalBossHp;
};
HALBERD_RECORD_WITH(PurgatoryStageInfoModel,
                    HALBERD_FIELDS(Id, BossHp, MultiValue, RewardItemCount, FirstClearItemCount, BossId,
                                   Scale),
                    record::Parsed("RewardItemId", &R::_rewardItemId),
                    record::Parsed("FirstClearItemId", &R::_firstClearItemId))

/// Reply of the purgatory refresh.
struct PurgatoryUserInfoModel : ModelBase {
    int32_t leftEnterCount = 0;
    int32_t clearedFloor = 0;
};
HALBERD_RECORD(PurgatoryUserInfoModel, leftEnterCount, clearedFloor)

} // namespace game
