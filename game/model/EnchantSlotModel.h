// The player's enchant stat slots: one stat group per equipment kind, each with its rank and the
// options rolled on it.
#pragma once

#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

class ScrollStatModel : public ModelBase {
public:
    std::string buffTypeId;
    std::string buffValue;

    /// Takes the parsed texts into the copies the readers use; call after every parse.
    void SetToInternalVariables() {
        _buffTypeId = buffTypeId;
        _buffValue = buffValue;
    }
    const std::string& BuffTypeId() const { return _buffTypeId; }
    const std::string& BuffValue() const { return _buffValue; }

protected:
    std::string _buffTypeId;
    std::string _buffValue;
};
HALBERD_RECORD(ScrollStatModel, buffTypeId, buffValue)

struct ScrollStatGruopModel : ModelBase {
    std::string enchantEquipment; // "Weapon", "Class" or "Mercenary"
    std::string rank;
    std::vector<ScrollStatModel> enchantOptionList;

    /// SetToInternalVariables on every option.
    void SetToInternalVariables() {
        for (auto& option : enchantOptionList) option.SetToInternalVariables();
    }
};
HALBERD_RECORD(ScrollStatGruopModel, enchantEquipment, rank, enchantOptionList)

struct EnchantSlotModel : ModelBase {
    std::vector<ScrollStatGruopModel> statSlotData;
};
HALBERD_RECORD(EnchantSlotModel, statSlotData)

} // namespace game
