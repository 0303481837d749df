// The empty base of the game's data records; their JSON form comes from their field tables.
#pragma once

#include "game/model/RecordJson.h"

namespace game {

/// Marks a data record. Records are plain structs with public fields and a HALBERD_RECORD table.
struct ModelBase {};

} // namespace game
