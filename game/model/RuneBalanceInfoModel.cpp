/*
 * Builds the text key of a rune rank and looks its name up, and gives access to the dungeon
 * floors.
 */
#include "game/model/RuneBalanceInfoModel.h"

#include <cstdio>

#include "game/model/BalanceInfoManager.h"
#include "game/shell/LanguageManager.h"

namespace game {

std::string RuneRankInfoModel::RankTextKey() const {
    char digits[16];
    const long long n = static_cast<long long>(Rank) * 3 - 2;
    // The sign stands outside the padding, since "%02lld" counts it in the width: rank 0 gives -2
    // and "-02", not "-2".
    std::snprintf(digits, sizeof digits, n < 0 ? "-%02lld" : "%02lld", n < 0 ? -n : n);
    return std::string("rank_name_") + digits;
}

std::string RuneRankInfoModel::RankText() const {
    const LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetTextData(LanguageDataType::ENTITY, RankTextKey()) : std::string();
}

const BalanceTable<RuneFloorInfoModel>& RuneDungeonModel::FloorInfoList() {
    // Static because a reference to it is returned and must outlive the call.
    static const BalanceTable<RuneFloorInfoModel> none;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? balance->RuneFloorInfo : none;
}

} // namespace game
