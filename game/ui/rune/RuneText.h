// How runes read on every rune screen and row: the icon by type and rank, the name from the id, the
// stat line of the type, the rank names, the level cap of the rank row, and the rune-dust balance with
// the hot-time dust counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/RuneBalanceInfoModel.h"

namespace game {

class RuneInstanceModel;
struct RuneRankInfoModel;

namespace rune {

/// "Rune_Gold_", "Rune_Atk_", ...; "Rune_Atk_" for any other value.
std::string IconPrefix(RuneType type);
/// "Thumbnails/" + the type's prefix + the rank in two digits.
std::string IconPath(RuneType type, int32_t rank);
/// The ENTITY text of the id in lower case without its last three characters ("_" and the rank).
std::string Name(std::string_view runeId);
/// The type's stat text ("rune_atk_upgrade_desc" ...) with the value written "#,###.#".
std::string StatLine(RuneType type, float statValue);
/// The ENTITY text "rank_name_" + (3 × rank − 2) in two digits.
std::string RankName(int32_t rank);
/// The integer in the id's last two characters; 0 when they are no number.
int32_t RankOfId(std::string_view runeId);
/// The rank row of the rank; null without one.
const RuneRankInfoModel* RankRow(int32_t rank);
/// The rune's level reached its rank row's cap (false without a row).
bool IsMaxLevel(const RuneInstanceModel& rune);
/// The player's rune dust and the hot-time dust not yet reported.
int64_t RuneDust();

} // namespace rune
} // namespace game

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class RectTransform;
}

namespace game::rune {

/// Brings a rebuilt list back to its top: its scroll view moves freely for a frame, the layouts are
/// made again, the list's top is set at the view's top and the view is elastic again.
engine::Routine FocusTop(engine::Ref<engine::ui::RectTransform> list);

} // namespace game::rune
