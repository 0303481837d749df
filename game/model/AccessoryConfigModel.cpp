/*
 * Maps an accessory slot to the configured level that unlocks it; the necklace falls to the
 * default 0, so nothing gates it.
 */
#include "game/model/AccessoryConfigModel.h"

namespace game {

int32_t AccessoryConfigModel::GetAccessoryOpenLevel(AccessoryTab accessoryTab) const {
    switch (accessoryTab) {
    case AccessoryTab::Bracelet_01:
        return accessory2OpenLevel;
    case AccessoryTab::Earring_01:
        return accessory3OpenLevel;
    case AccessoryTab::Ring_01:
        return accessory4OpenLevel;
    default:
        return 0;
    }
}

} // namespace game
