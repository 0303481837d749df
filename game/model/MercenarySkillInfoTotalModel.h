// The whole mercenary-skill document: its configuration rows (only the first is read) and skill rows.
#pragma once

#include "game/model/BalanceTable.h"
#include "game/model/MercenarySkillConfigInfoModel.h"
#include "game/model/MercenarySkillInfoModel.h"
#include "game/model/ModelBase.h"

namespace game {

struct MercenarySkillInfoTotalModel : ModelBase {
    BalanceTable<MercenarySkillConfigInfoModel> Config;
    BalanceTable<MercenarySkillInfoModel> MercenarySkill;
};
HALBERD_RECORD(MercenarySkillInfoTotalModel, Config, MercenarySkill)

} // namespace game
