/*
 * Turns a battle's total damage into a logarithmic score and finds that score's row in a rank
 * table. FallenAngelScore brings damage of any size down to 32 bits, FallenAngelRankRow matches
 * the score against the table, and FallenAngelRank reduces the row to its number. Nothing is kept
 * between calls.
 */
#include "game/model/FallenAngelScore.h"

namespace game {

int32_t FallenAngelScore(const BigInteger& totalDamage) {
    // Raising the damage to 1 keeps the logarithm defined and the score from going negative.
    const BigInteger damage = totalDamage < 1 ? BigInteger(1) : totalDamage;
    // Damage 1000 has a logarithm of about 6.907755, so it scores 69078.
    return TruncateToInt32(RoundHalfEven(BigInteger::Log(damage) * 10000.0));
}

const FallenAngelRankModel* FallenAngelRankRow(int32_t score, const std::vector<FallenAngelRankModel>& table) {
    const FallenAngelRankModel* top = nullptr;
    for (const auto& row : table)
        if (!top || row.Rank > top->Rank) top = &row;
    // Tested before the ranges, so damage beyond the table still earns the greatest rank instead
    // of none.
    if (top && score > top->MaxDamage) return top;
    for (const auto& row : table)
        if (row.MinDamage <= score && score <= row.MaxDamage) return &row;
    return nullptr;
}

int32_t FallenAngelRank(int32_t score, const std::vector<FallenAngelRankModel>& table) {
    const FallenAngelRankModel* row = FallenAngelRankRow(score, table);
    return row ? row->Rank : 1;
}

} // namespace game
