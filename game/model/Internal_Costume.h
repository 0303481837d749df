// The device-side rule of the costume extra buff: a reroll decided and paid here, returned as a
// result record that the costume screens journal and commit to the backend in batches. No state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/CostumeDataModel.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/ModelBase.h"
#include "game/model/NetWorkErrorCode.h"

namespace game {

class Internal_Costume {
public:
    struct RetRefreshCostumeAddBuffInfo : ModelBase {
        std::string itemInstanceId;
        std::string retSpendType; // the backend currency code of the price
        int32_t retSpendValue = 0;
        CostumeInstanceModel::AddBuffInfo retAddBuff;
        NetWorkErrorCode error = NetWorkErrorCode::NONE_ERROR;
    };

    /// Draws a new extra buff for the owned costume and pays its price; the caller puts retAddBuff on
    /// the costume. Not enough currency gives NOT_ENOUGH_COST; a costume not owned NOT_FIND_ITEM; no
    /// balance row, no rating row or no buff left to draw NOT_FIND_TABLE_DATA. Failures spend nothing.
    RetRefreshCostumeAddBuffInfo RefreshCostumeAddBuff(COSTUMETYPE type, const std::string& itemId);

    /// The first buff row of the candidate drawn among `types` less `excluded`; null when no candidate
    /// is left or no buff row has its type.
    const CostumeBuffData* SelectInBuffGroup(const std::vector<COSTUME_BUFF>& types,
                                             const std::vector<COSTUME_BUFF>& excluded);
    /// The same among the types of every buff row.
    const CostumeBuffData* SelectInBuffAll(const std::vector<COSTUME_BUFF>& excluded);

    /// The rating row drawn by probability; the first row when the draw lands on none; null when empty.
    static const CostumeBuffRatingData* SelectRating(const std::vector<CostumeBuffRatingData>& ratings);
    /// trunc(floor(x × 1000) / 1000 × 10000) of x = bMin + (U × (rMax − rMin) + rMin) × (bMax − bMin) / 10000.
    static int64_t RollValue(const CostumeBuffData& buff, const CostumeBuffRatingData& rating);
};
HALBERD_RECORD(Internal_Costume::RetRefreshCostumeAddBuffInfo, itemInstanceId, retSpendType, retSpendValue,
               retAddBuff, error)

} // namespace game
