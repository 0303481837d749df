// The texts of the enchant-scroll ranks: the rank a scroll row writes, and the number of its display text.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "game/model/EnchantScrollRank.h"

namespace game {

/// The rank a scroll row writes as its rank text ("X", "Y", "Z", "ββ", "δ", "εεε", "ηη", "ι"); none for
/// any other text.
inline std::optional<EnchantScrollRank> EnchantScrollRankOfText(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, EnchantScrollRank>, 8> kRanks{
        {{"X", EnchantScrollRank::X},
         {"Y", EnchantScrollRank::Y},
         {"Z", EnchantScrollRank::Z},
         {"ββ", EnchantScrollRank::Myth5},
         {"δ", EnchantScrollRank::Myth10},
         {"εεε", EnchantScrollRank::Myth15},
         {"ηη", EnchantScrollRank::Myth20},
         {"ι", EnchantScrollRank::Myth25}}};
    for (const auto& [rankText, rank] : kRanks)
        if (rankText == text) return rank;
    return std::nullopt;
}

/// The number of the rank's display text "scroll_enchant_rank_" + n: rank x 3 - 2 up to Z, rank + 20 above.
constexpr int EnchantScrollRankTextNumber(EnchantScrollRank rank) {
    const int value = static_cast<int>(rank);
    return value <= 10 ? 3 * value - 2 : value + 20;
}

} // namespace game
