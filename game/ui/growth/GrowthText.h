// Texts the growth screens share: table texts by key, the number texts of big values, the short form
// of the rows, and the row sound.
#pragma once

#include <string>
#include <string_view>

#include "game/shell/BigInteger.h"

namespace game::growth {

std::string Ui(std::string_view key);
std::string Entity(std::string_view key);
/// The language's display text of a big number.
std::string NumberText(const BigInteger& value);
/// Below 1,000,000 the integer with thousands separators, else the number text.
std::string ShortNumber(const BigInteger& value);
/// The row sound of a bought level ("Upgrade"), or of a failed attempt ("UpgradeFail").
void PlayRowSound(bool success = true);

} // namespace game::growth
