/*
 * Builds an owned accessory from an inventory instance or from an id and level, then computes its
 * option values on demand. Both constructors derive the kind from the id through the same parser.
 * Options are copied in at construction, so GetPowerValue reads only the object's own state.
 */
#include "game/model/AccessoryModel.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/model/BalanceInfoManager.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"

namespace game {

AccessoryModel::AccessoryModel(std::vector<AccessoryOptionModel> options, const services::ItemInstance& instance)
    : Id(instance.ItemId), ItemType(ItemTypeOfId(instance.ItemId)), Options(std::move(options)) {
    if (const std::string* level = instance.Custom("Level")) Level = ParseInt32(*level).value_or(1);
}

AccessoryModel::AccessoryModel(std::string id, int32_t level) : Id(std::move(id)), Level(level) {
    // Reads the member Id because the parameter id has already been moved from.
    ItemType = ItemTypeOfId(Id);
    if (const BalanceInfoManager* balance = BalanceInfoManager::Instance()) {
        auto it = balance->AccessoryOptionInfo.find(Id);
        if (it != balance->AccessoryOptionInfo.end()) Options = it->second;
    }
}

GameItemType AccessoryModel::ItemTypeOfId(const std::string& id) {
    const size_t first = id.find('_');
    if (first == std::string::npos) return GameItemType::None;
    const size_t second = id.find('_', first + 1);
    // For "x_ring_01" the separators sit at 1 and 6, so four characters from 2 give "ring";
    // without a second separator the rest of the id is taken.
    std::string part = id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    std::transform(part.begin(), part.end(), part.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return EnumHelper::Parse(part, GameItemType::None);
}

float AccessoryModel::GetPowerValue(AccessoryOption option) const {
    auto it = std::find_if(Options.begin(), Options.end(),
                           [&](const AccessoryOptionModel& o) { return o.OptionType == option; });
    if (it == Options.end()) return 1;
    const bool perThirty = option == AccessoryOption::MONSTER_SPEED || option == AccessoryOption::NORMALMONSTER_DAMAGE_UP ||
                           option == AccessoryOption::COOLTIMEDOWN || option == AccessoryOption::DOUBLEATTACKRATE;
    // Integer division makes steps: levels 1 to 29 give 1, level 30 gives 2 and level 65 gives 3.
    const int32_t n = perThirty ? Level / 30 + 1 : Level;
    const float v = it->StartValue + it->LevelUpValue * static_cast<float>(n);
    return it->MaxValue == 0 ? v : std::min(v, it->MaxValue);
}

} // namespace game
