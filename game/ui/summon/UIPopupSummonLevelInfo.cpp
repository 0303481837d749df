/*
 * Shows summon levels and progress for the kinds that share a page: weapon with class, mercenary
 * with echo, and orb alone. Refresh takes the levels and experience from the live user, and
 * GetRequireExp and GetProgressText turn them into the progress line, with -1 passed between them
 * when no requirement is known.
 */
#include "game/ui/summon/UIPopupSummonLevelInfo.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/UserModel.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"

namespace game {

// One table serves all the kinds shown here, looked up by level. Missing balance data, a level
// without a row and text that does not parse all give -1.
int32_t UIPopupSummonLevelInfo::GetRequireExp(int32_t level) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const SummonInfoModel* row = balance ? balance->SummonInfoList.At(level) : nullptr;
    if (!row) return -1;
    return ParseInt32(row->SummonExp).value_or(-1);
}

std::string UIPopupSummonLevelInfo::GetProgressText(int32_t exp, int32_t requireExp) {
    const std::string needed = requireExp == -1 ? "∞" : std::to_string(requireExp);
    // Subtracted in 64 bits so that extreme values cannot overflow, and floored at 0: 30 of 100
    // leaves 70, and 120 of 100 leaves 0.
    const std::string remaining = requireExp == -1 ? "∞" : std::to_string(std::max(int64_t{requireExp} - exp, int64_t{0}));
    return Format(UiText("summon_level_progress_info"), exp, needed, remaining);
}

void UIPopupSummonLevelInfo::Open(SummonType summonType) {
    UIPopup::Open();
    Refresh(summonType);
}

void UIPopupSummonLevelInfo::Refresh(SummonType summonType) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    struct Shown {
        Section* section;
        const char* key;
        int32_t level;
        int32_t exp;
    };
    std::vector<Shown> shown;
    const char* description = nullptr;
    switch (summonType) {
    case SummonType::WEAPON:
    case SummonType::CLASS:
        shown = {{&weaponInfo, "summon_level_weapon", user->WeaponGachaLevel, user->WeaponGachaExp},
                 {&classInfo, "summon_level_class", user->ClassGachaLevel, user->ClassGachaExp}};
        description = "desc_summon_level";
        break;
    case SummonType::MERCENARY:
    case SummonType::ECHO:
        shown = {{&mercenaryInfo, "summon_level_mercenary", user->MercenaryGachaLevel, user->MercenaryGachaExp},
                 {&echoInfo, "summon_level_echo", user->EchoGachaLevel, user->EchoGachaExp}};
        description = "desc_summon_level_merc_echo";
        break;
    case SummonType::ORB:
        shown = {{&orbInfo, "summon_level_orb", user->OrbGachaLevel, user->OrbGachaExp}};
        description = "desc_summon_level_orb";
        break;
    default: return; // what it showed last
    }
    // All five are hidden first, otherwise the sections of the kind shown before would stay next
    // to the new ones.
    for (Section* section : {&weaponInfo, &classInfo, &mercenaryInfo, &echoInfo, &orbInfo})
        if (section->info) section->info->SetActive(false);
    for (const Shown& s : shown) {
        if (s.section->info) s.section->info->SetActive(true);
        SetLabel(s.section->levelText, Format(UiText(s.key), s.level));
        SetLabel(s.section->progressText, GetProgressText(s.exp, GetRequireExp(s.level)));
    }
    // description cannot be null here, since the one case that leaves it unset has already
    // returned.
    SetLabel(summonInfoText, UiText(description));
}

} // namespace game
