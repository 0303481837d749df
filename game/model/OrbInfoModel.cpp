#include "game/model/OrbInfoModel.h"

#include "game/shell/LanguageManager.h"

namespace game {

std::string OrbInfoModel::Rank() const {
    const size_t first = Id.find('_');
    if (first == std::string::npos) return {};
    const size_t second = Id.find('_', first + 1);
    const std::string code = Id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const LanguageManager* language = LanguageManager::Instance();
    if (!language) return {};
    // A missing key gives the empty text, never the key itself.
    return language->GetTextData(LanguageDataType::ENTITY, "rank_name_" + code, false, "");
}

} // namespace game
