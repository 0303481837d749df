// An owned costume, body or weapon: the fixed base buff of its balance row and the extra buff the
// player rolls (a buff kind, the rating row drawn and the value in ten-thousandths).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/model/CostumeDataModel.h"
#include "game/model/ModelBase.h"
#include "services/ItemInstance.h"

namespace game {

class CostumeInstanceModel : public ModelBase {
public:
    struct AddBuffInfo : ModelBase {
        COSTUME_BUFF AddBuffType = COSTUME_BUFF::NONE;
        int32_t AddBuffValueRating = 0; // the rating row's id, 0 = none
        int64_t AddBuffValue = 0;       // the buff value × 10000
    };

    CostumeInstanceModel() = default;
    /// The row (may be null) and the backend entry; the extra buff from the entry's custom data.
    CostumeInstanceModel(std::shared_ptr<const CostumeData> baseData, services::ItemInstance itemInstance);

    std::string ItemId;
    std::shared_ptr<const CostumeData> BaseData;
    AddBuffInfo AddBuff;
    bool isNew = false;
    services::ItemInstance ItemInstance;

    /// Body when the id contains "Body", else Weapon.
    COSTUMETYPE CostumeType() const { return _costumeType; }
    static COSTUMETYPE TypeOfId(const std::string& itemId);

    /// "AddBuffType" (a name; one that names no buff gives ATTACK), "AddBuffRating" (integer) and
    /// "AddBuffValue" (a number, kept × 10000 and cut); a missing or unreadable entry keeps its value.
    void SetAddBuffData(const std::map<std::string, std::string>& customData);
    void SetAddBuffData(const AddBuffInfo& info) { AddBuff = info; }

    COSTUME_BUFF BaseBuffType() const { return BaseData ? BaseData->BsBuffType : COSTUME_BUFF::NONE; }
    float BaseBuffValue() const { return BaseData ? BaseData->BSBuffValue : 0.0f; }

private:
    COSTUMETYPE _costumeType = COSTUMETYPE::Weapon;
};
HALBERD_RECORD(CostumeInstanceModel::AddBuffInfo, AddBuffType, AddBuffValueRating, AddBuffValue)
HALBERD_RECORD(CostumeInstanceModel, ItemId, AddBuff, isNew)

} // namespace game
