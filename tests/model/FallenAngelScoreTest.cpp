// The fallen-angel arena's score from the damage and the rank rule over a boss's rank table.
#include <gtest/gtest.h>

#include "game/model/FallenAngelScore.h"

namespace {

using game::BigInteger;
using game::FallenAngelRankModel;

FallenAngelRankModel Row(int32_t rank, int32_t min, int32_t max, int32_t reward = 0) {
    FallenAngelRankModel row;
    row.Rank = rank;
    row.MinDamage = min;
    row.MaxDamage = max;
    row.RewardItemCount = reward;
    return row;
}

TEST(FallenAngelScore, IsTenThousandTimesTheLogOfTheDamageRoundedHalfToEven) {
    const std::pair<const char*, int32_t> cases[] = {
        {"-5", 0}, {"0", 0}, {"1", 0}, {"3", 10986}, {"22026", 100000}, {"20000000", 168112},
        {"100000000000000000000000000000000000000000000", 1013137},
    };
    for (const auto& [damage, score] : cases) EXPECT_EQ(game::FallenAngelScore(*BigInteger::Parse(damage)), score) << damage;
}

// The greatest rank is the top of the table wherever it stands in the list: a score above its
// MaxDamage takes it, even when the list's last row is a lower rank.
TEST(FallenAngelScore, RankIsTheGreatestRankAboveItsTopElseTheFirstRowHoldingTheScore) {
    const std::vector<FallenAngelRankModel> table = {Row(1, 0, 100), Row(3, 201, 300), Row(2, 100, 200)};
    const std::pair<int32_t, int32_t> cases[] = {
        {-1, 1},            // no row holds it
        {0, 1},   {100, 1}, // both ends belong to the row; the first of two overlapping rows wins
        {101, 2}, {200, 2},
        {201, 3}, {250, 3}, // above the last row's MaxDamage, yet inside the greatest rank's own range
        {300, 3}, {301, 3}, // above the greatest rank's MaxDamage: that rank, not the last row's
    };
    for (const auto& [score, rank] : cases) EXPECT_EQ(game::FallenAngelRank(score, table), rank) << score;
    EXPECT_EQ(game::FallenAngelRank(5, {}), 1);
    EXPECT_EQ(game::FallenAngelRankRow(5, {}), nullptr);
}

} // namespace
