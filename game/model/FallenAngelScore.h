// The fallen-angel arena's score and score rank, the same on the device (the battle's texts and its
// result) and on the server (which recomputes them from the damage before it pays).
#pragma once

#include <cstdint>
#include <vector>

#include "game/model/FallenAngelConfigModel.h"
#include "game/shell/BigInteger.h"

namespace game {

/// ln(damage) x 10000 rounded half to even, as a 32-bit integer; a damage below 1 counts as 1 (score 0).
int32_t FallenAngelScore(const BigInteger& totalDamage);

/// The row of the rank table that holds the score: a score above the greatest rank's MaxDamage takes
/// that rank (the top row, wherever it stands in the list); otherwise the first row in list order with
/// MinDamage <= score <= MaxDamage. Null when no row holds it (an empty table included).
const FallenAngelRankModel* FallenAngelRankRow(int32_t score, const std::vector<FallenAngelRankModel>& table);

/// The rank of that row; 1 when no row holds the score.
int32_t FallenAngelRank(int32_t score, const std::vector<FallenAngelRankModel>& table);

} // namespace game
