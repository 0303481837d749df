// The ids of the enchant scrolls, one family for the scroll table, the stage drops, granted rewards,
// the events, the screens and the server: the kind's marker followed by the rank's number in two digits
// ("WeaponScroll_01" is the weapon scroll of rank X, "MercenaryScroll_04" the mercenary scroll of Myth5).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/EnchantScrollRank.h"

namespace game {

/// The three kinds, by their number 0 weapon, 1 class, 2 mercenary: the marker of their ids and the
/// equipment kind the scroll table and the enchant slots name them by.
struct EnchantScrollKind {
    std::string_view marker;
    std::string_view equipment;
};
inline constexpr std::array<EnchantScrollKind, 3> kEnchantScrollKinds{
    {{"WeaponScroll_", "Weapon"}, {"ClassScroll_", "Class"}, {"MercenaryScroll_", "Mercenary"}}};

/// The kind of a scroll id: the first marker it holds, tested weapon, class, mercenary; none for an id of
/// no scroll.
inline std::optional<int> EnchantScrollKindOfId(std::string_view id) {
    for (size_t i = 0; i < kEnchantScrollKinds.size(); ++i)
        if (id.find(kEnchantScrollKinds[i].marker) != std::string_view::npos) return static_cast<int>(i);
    return std::nullopt;
}

inline bool IsEnchantScrollId(std::string_view id) { return EnchantScrollKindOfId(id).has_value(); }

/// The id of a kind's scroll by its number, written in at least two digits ("WeaponScroll_07").
inline std::string EnchantScrollId(int kind, std::int64_t number) {
    std::string digits = std::to_string(number < 0 ? 0 : number);
    if (digits.size() < 2) digits.insert(0, "0");
    return std::string(kEnchantScrollKinds[static_cast<size_t>(kind)].marker) + digits;
}

/// The ranks by the number of a scroll id, 1 to 8.
inline constexpr std::array<EnchantScrollRank, 8> kEnchantScrollRanksByNumber{
    EnchantScrollRank::X,      EnchantScrollRank::Y,      EnchantScrollRank::Z,      EnchantScrollRank::Myth5,
    EnchantScrollRank::Myth10, EnchantScrollRank::Myth15, EnchantScrollRank::Myth20, EnchantScrollRank::Myth25};

/// The rank a scroll id names by its number (the one or two digits after its last '_'); none for a number
/// outside 1 to 8 or an id without one.
inline std::optional<EnchantScrollRank> EnchantScrollRankOfId(std::string_view id) {
    const size_t underscore = id.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view digits = id.substr(underscore + 1);
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < 1 || n > 8) return std::nullopt;
    return kEnchantScrollRanksByNumber[static_cast<size_t>(n - 1)];
}

/// The new-scroll mark of a kind, in the scroll inventory or its save form (both name them alike).
template <class Inventory> bool& NewEnchantScrollMark(Inventory& inventory, int kind) {
    return kind == 0 ? inventory.IsNewWeaponScrollObtained
           : kind == 1 ? inventory.IsNewClassScrollObtained
                       : inventory.IsNewMercenaryScrollObtained;
}

} // namespace game
