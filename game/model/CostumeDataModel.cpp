/*
 * Derives what the costume table does not store directly: buff kinds from names, base buff values
 * and the coloured grade text. Refresh has to run after loading, since MAX_VALUE comes from the
 * loaded rows. MAX_VALUE is static, so one table's Refresh changes it for all.
 */
#include "game/model/CostumeDataModel.h"

#include <algorithm>

#include "game/model/HeldBonuses.h"

namespace game {

std::string CostumeBuffRatingData::GetBuffRatingToString(int idx) {
    static constexpr const char* kColours[] = {"#FFCD0F", "#FF4D27", "#CE35BB",
                                               "#444EFF", "#35B826", "#FFFFFF"};
    static constexpr std::string_view kLetters = "0SABCDE";
    // Colours count from 0 but letters from 1: grade 1 takes the first colour with S, grade 6 the
    // last with E.
    if (idx < 1 || idx > 6) return {};
    return std::string("<color=") + kColours[idx - 1] + ">" + kLetters[static_cast<size_t>(idx)] + "</color>";
}

bool CostumeBuffData::IsNoneBuff(COSTUME_BUFF buff) {
    return buff == COSTUME_BUFF::NONE || static_cast<int>(buff) > static_cast<int>(COSTUME_BUFF::SKILLEX_3);
}

// An unknown name becomes NONE instead of being dropped, so the result keeps the length and order
// of the input.
std::vector<COSTUME_BUFF> CostumePartBuffTypeGroup::ParseNames(const std::vector<std::string>& names) {
    std::vector<COSTUME_BUFF> out;
    out.reserve(names.size());
    for (const auto& name : names)
        out.push_back(EnumFromName<COSTUME_BUFF>(name).value_or(COSTUME_BUFF::NONE));
    return out;
}

void CostumeDataModel::Refresh() {
    DeriveCostumeRows(*this);
    // With no buff rows the previous ceiling stays.
    if (!BuffList.empty()) MAX_VALUE = CostumeBuffValueCeiling(*this);
}

void CostumeDataModel::costumeDataSetting(CostumeData& costumeData, COSTUMETYPE costumeType) const {
    costumeData.CostumeType = costumeType;
    auto row = std::find_if(BuffList.begin(), BuffList.end(),
                            [&](const CostumeBuffData& b) { return b.BuffType == costumeData.BsBuffType; });
    // Without a matching buff row BSBuffValue keeps its old value, though the part is already set.
    // With one, minValue 2 and rate 1.5 give 3.
    if (row == BuffList.end()) return;
    costumeData.BSBuffValue = row->minValue * costumeData.bsBuffRate;
}

} // namespace game
