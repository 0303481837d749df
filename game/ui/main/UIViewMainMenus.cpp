// The main screen's red dots and reward buttons: each dot a rule over the live records, recomputed from
// scratch on every call.
#include <chrono>
#include <cmath>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CostumeDataModel.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/Timer.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/UIPopupUpgrade.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using Object = engine::Ref<engine::SceneObject>;

// Leaves the object alone when its state already matches, which keeps a full recomputation from
// toggling unchanged dots.
void SetShown(const Object& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const Object& object) { return object && object->activeSelf(); }

// Rounds down to whole seconds: 1999 ms gives 1. The mail, free-gem and attendance-day rules count
// with this clock, while the attendance window uses Timer::NowUTC.
int64_t DeviceSeconds() { return static_cast<int64_t>(std::floor(UIViewMain::NowMilliseconds() / 1000)); }

template <class List> bool AnyNew(const List& list) {
    for (const auto& item : list)
        if (item && item->IsNew) return true;
    return false;
}

/// The number in the last two characters of an id; nullopt when they are no number.
std::optional<int> LastTwoDigits(const std::string& id) {
    // The length test keeps the two index subtractions from wrapping below zero. An id ending in
    // 07 gives 7; one ending in x7 gives nullopt, as both characters must be digits.
    if (id.size() < 2) return std::nullopt;
    const char a = id[id.size() - 2], b = id[id.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool AvailableList(const ServerNetworkManager& live, int type) {
    const auto& table = live.dailyRewardTable[static_cast<size_t>(type)];
    // Holds while the count is below the list's size less one: a list of 7 passes for counts 0 to
    // 5 and stops at 6. The size is cast to signed before the subtraction, so an empty list gives
    // -1 and the result is false instead of wrapping to a huge limit. The type is used as an index
    // without a check.
    return table && int64_t{live.dailyRewardCount[static_cast<size_t>(type)]} <
                        static_cast<int64_t>(table->DailyRewardList.size()) - 1;
}

} // namespace

bool UIViewMain::IsRedDotForPet() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    return inventory && AnyNew(inventory->PetList);
}

bool UIViewMain::IsRedDotForGrowthSupport() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // A section of zero or less is refused here because the section size is a divisor below.
    if (!live || !user || !setting || setting->GrowthSupportStageSection <= 0) return false;
    // Progress beyond the last supported stage earns nothing more, so it is capped first. Each
    // section then spans ten times the section size, walked in steps of 10 stages: with a section
    // size of 10 and progress 35, the rewards at 10, 20 and 30 are tested and 40 ends the search.
    const int64_t b = std::min<int64_t>(user->StageProgress, setting->MaxGrowthSupportStage);
    const int64_t S = setting->GrowthSupportStageSection;
    const int64_t c = 10 * S;
    const int64_t sections = b / c + (b % S > 0 ? 1 : 0);
    for (int64_t e = 0; e < sections; ++e) {
        for (int64_t m = e * c + 10; m <= (e + 1) * c; m += 10) {
            // Stages only rise from here on, so the first one out of reach settles that nothing is
            // waiting.
            if (m > b) return false;
            if (!Contains(live->receivedGrowthSupportFreeRewardList, Format("growth_support_00_{0}", m))) return true;
            // Two paid bundles belong to each section: 1 and 2 to the first, 3 and 4 to the
            // second. A bundle not purchased is skipped. Bundle k keeps its received rewards in
            // list k - 1, and a list that does not exist yet counts as nothing received, which
            // lights the dot.
            for (int64_t k = 2 * e + 1; k <= 2 * e + 2; ++k) {
                if (!Contains(live->purchasedGrowthPackageList, Format("bundle_package_growth_{0}", k))) continue;
                const size_t slot = static_cast<size_t>(k - 1);
                const bool received = slot < live->receivedGrowthSupportRewardList.size() &&
                                      Contains(live->receivedGrowthSupportRewardList[slot],
                                               Format("growth_support_{0:00}_{1}", k, m));
                if (!received) return true;
            }
        }
    }
    return false;
}

bool UIViewMain::IsEventButtonAvailable() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const auto* info = live ? live->attendanceEventInfo.get() : nullptr;
    if (!info || !info->__startTimeStampDay || !info->__endTimeStampDay) return false;
    const UtcTime now = Timer::NowUTC();
    // Both ends are inclusive: the button is available from the start moment up to and including
    // the end moment. Without the event info or either timestamp it is not.
    return *info->__startTimeStampDay - now <= std::chrono::days(0) && *info->__endTimeStampDay - now >= std::chrono::days(0);
}

bool UIViewMain::IsRedDotForEvent() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !IsEventButtonAvailable() || !live->attendanceEventInfo) return false;
    // Integer division turns seconds into a day number, so the dot returns when that number passes
    // the last attendance: 172805 seconds is day 2, which lights the dot for a last attendance on
    // day 1 but not on day 2.
    return live->lastAttendanceTimestampday < static_cast<double>(DeviceSeconds() / 86400);
}

bool UIViewMain::IsRedDotForTower(double lastCloseTowerPopupTimeStampMinute) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return false;
    const TowerModel& tower = live->myTowerData;
    if (tower.IsCompleted) return true;
    // Tested before back(), which must not be called on an empty list. A completed tower has
    // already lit the dot by then, whatever the log holds.
    if (tower.BattleLog.empty()) return false;
    return lastCloseTowerPopupTimeStampMinute < static_cast<double>(tower.BattleLog.back().TimeStamp);
}

bool UIViewMain::IsRedDotForOrb() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live) return false;
    const int64_t owned = static_cast<int64_t>(live->ownedOrbList.size());
    for (const auto& orb : live->ownedOrbList) {
        if (!orb) continue;
        const int spare = orb->Count();
        const std::optional<int> n = LastTwoDigits(orb->Id);
        // More than 4 copies light the dot unless the orb's number equals the size of the owned
        // list. With 12 entries, an orb ending in 03 with 5 copies counts, while the one ending in
        // 12 must meet the promotion rule below. An id without a number skips this rule too.
        if (n && *n != owned && spare > 4) return true;
        const int64_t p = orb->PromotionLevel;
        // Promotion levels count from 1 and table rows from 0, hence the p - 1. A level outside
        // the table, or missing balance data, leaves the orb with the copy rule alone.
        if (balance && p >= 1 && p <= static_cast<int64_t>(balance->OrbConfig.size())) {
            const OrbConfigModel* row = balance->OrbConfig.At(p - 1);
            if (row && spare >= row->NeedOrb) return true;
        }
    }
    return false;
}

bool UIViewMain::IsRedDotForEcho() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!user || !inventory || !setting) return false;
    if (user->SavedEchoStone > 0) return true;
    for (const auto& echo : inventory->EchoList) {
        if (!echo) continue;
        const std::optional<int> n = LastTwoDigits(echo->Id);
        // Differs from the orb rule in two ways: the exempt number comes from the settings, not
        // from the owned list, and an echo whose id has no number still counts with 5 copies.
        const bool spare = (!n || *n != setting->TotalEchoCount) && echo->Count > 4;
        // The cost is asked for only below the maximum level, as the first test short-circuits.
        const bool levelUp = echo->Level < setting->MaxEchoLevel && inventory->EchoStone >= echo->LevelUpCost();
        if (spare || levelUp) return true;
    }
    return AnyNew(inventory->EchoList);
}

bool UIViewMain::IsRedDotForRune() {
    // Rests on a stored preference instead of the live records: a missing key or a value other
    // than 1 means no dot.
    return engine::Prefs::HasKey("reddot_UIPopupRune") && engine::Prefs::GetInt("reddot_UIPopupRune") == 1;
}

bool UIViewMain::IsRedDotForCostume() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return false;
    for (const auto* list : {&live->ownedCostumeBodyList, &live->ownedCostumeWeaponList})
        for (const auto& costume : *list)
            if (costume && CostumeBuffData::IsNoneBuff(costume->AddBuff.AddBuffType)) return true;
    return false;
}

bool UIViewMain::IsRedDotForAchievement() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!user || !live) return false;
    for (const AchievementModel& achievement : user->AchievementInfo) {
        int64_t value = achievement.Count;
        // This achievement's progress is its own count plus the rune summons: a count of 30 with
        // 20 summons meets a goal of 50. One at its maximum level no longer lights the dot,
        // however high its value.
        if (achievement.Id == "achievement_11") value += live->runeSummonCount;
        if (value >= achievement.Goal && !achievement.IsMaxLevel) return true;
    }
    return false;
}

bool UIViewMain::IsRedDotForUpgradeEquipment() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!live || !inventory) return false;
    // These three lists light the dot for new items alone. Relics and auras below also do so with
    // 2 or more copies or uses, provided they are not at maximum level; at maximum level just the
    // new mark counts.
    if (AnyNew(inventory->WeaponList) || AnyNew(inventory->ClassList) || AnyNew(inventory->MercenaryList)) return true;
    for (const auto& relic : inventory->RelicList)
        if (relic && ((!relic->IsMaxLevel() && relic->Count >= 2) || relic->IsNew)) return true;
    for (const auto& relic : inventory->LegendaryRelicList)
        if (relic && ((!relic->IsMaxLevel() && relic->Count >= 2) || relic->IsNew)) return true;
    for (const auto& aura : live->ownedAuraList)
        if (aura && ((!aura->IsMaxLevel() && aura->RemainingUses >= 2) || aura->IsNew)) return true;
    return false;
}

bool UIViewMain::RefreshFreeGem() {
    // The result tells whether a free gem can be taken now, and RefreshMenuGroup uses it for the
    // dot, while the button's state and label are set on the way. A hidden or unset button ends
    // the call here, so the dereferences below are sound.
    if (!Shown(_freeCoinButton)) return false;
    if (CommonUtil::isAndroidGPG()) {
        _freeCoinButton->SetActive(false);
        return false;
    }
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return false;
    auto* button = _freeCoinButton->GetComponent<engine::ui::Button>();
    std::string upper = UiText("free_gem");
    // Raises ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through
    // unchanged.
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (live->freeGemDailyLeftLimit < 1) {
        if (button) button->SetInteractable(false);
        SetLabel(freeCoinText, upper);
        return false;
    }
    // Seconds until the next gem. With the next one due at 1000, a clock of 990 disables the
    // button and shows 00:10, and a clock of 1000 enables it and restores the title. The daily
    // limit is tested earlier, so a used-up day shows no countdown.
    const int64_t wait = int64_t{live->nextFreeGemAdsTimeStamp} - DeviceSeconds();
    if (button) button->SetInteractable(wait < 1);
    if (wait < 1) {
        SetLabel(freeCoinText, upper);
        return true;
    }
    SetLabel(freeCoinText, ConvertedTimeText(wait));
    return false;
}

std::string UIViewMain::ConvertedTimeText(int64_t seconds) {
    // Minutes are not carried into hours: 125 gives 02:05 and 3725 gives 62:05.
    return Format("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

void UIViewMain::RefreshMenuGroup() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Without live data or an inventory the dots and buttons keep their last state.
    if (!live || !inventory) return;
    const int64_t lastRead = engine::Prefs::HasKey("last_read_notice_time_stamp")
                                 ? engine::Prefs::GetInt("last_read_notice_time_stamp")
                                 : 0;
    // Compares just the front notice with the stored time; if none was stored, the comparison is
    // with 0. The empty test must precede front().
    SetShown(_noticeRedDot, !live->noticeList.empty() && live->noticeList.front().TimeSeconds > lastRead);
    bool mail = false;
    const double now = static_cast<double>(DeviceSeconds());
    // A mail counts while at least one whole second remains: 0.9 seconds left is cut to 0 and no
    // longer lights the dot. Both mailboxes feed the same dot.
    for (const auto& post : live->post.MailList) mail = mail || static_cast<int64_t>(post.ExpiredTime - now) >= 1;
    for (const auto& post : live->systemPost.MailList) mail = mail || static_cast<int64_t>(post.ExpiredTime - now) >= 1;
    SetShown(_alertForInbox, mail);
    SetShown(_petRedDot, IsRedDotForPet());
    SetShown(_growthSupportRedDot, IsRedDotForGrowthSupport());
    // The ticket slots share their numbering with the reward tables: tickets 1 to 3 drive the dots
    // of the buttons that AvailableList decides for types 1 to 3.
    SetShown(_dailyRewardReddot, inventory->DailyRewardTicket[0] > 0);
    SetShown(newUserDailyRewardButtonReddot, inventory->DailyRewardTicket[1] > 0);
    SetShown(specialDailyRewardButtonReddot, inventory->DailyRewardTicket[2] > 0);
    SetShown(newbiePackageDailyRewardButtonReddot, inventory->DailyRewardTicket[3] > 0);
    SetNewUserDailyRewardButtonActive();
    SetSpecialDailyRewardButtonActive();
    SetNewbiePackageDailyRewardButtonActive();
    SetPlaytimeRewardButtonActive();
    RefreshDungeonButton();
    // The call in the argument also updates the button and its label, so it must run even if the
    // dot were not needed.
    SetShown(_freeCoinReddot, RefreshFreeGem());
    SetShown(_attendanceEventButton, IsEventButtonAvailable());
    SetShown(_attendanceEventReddot, IsRedDotForEvent());
    SetShown(_towerReddot, IsRedDotForTower(LastCloseTowerPopupTimeStampMinute()));
    SetShown(_orbReddot, IsRedDotForOrb());
    SetShown(_echoReddot, IsRedDotForEcho());
    SetShown(_runeReddot, IsRedDotForRune());
    const ScrollInventoryModel* scrolls = live->ScrollInventory();
    SetShown(_enchantReddot, scrolls && (scrolls->IsNewWeaponScrollObtained || scrolls->IsNewClassScrollObtained ||
                                         scrolls->IsNewMercenaryScrollObtained));
    SetShown(_arenaOfFallenAngelReddot, false);
    // the playtime dots follow the local playtime count's state
    const OutgameRewards* rewards = OutgameRewards::Instance();
    const bool playtimeDue = rewards && rewards->isPlaytimeReddotActive;
    SetShown(playtimeRewardReddot, playtimeDue);
    SetShown(_playtimeReddot, playtimeDue);
    SetShown(_costumeReddot, IsRedDotForCostume());
    SetShown(_titleNamingReddot, OutgameTitleScreens::IsRedDot());
    // Has to stay last, as it reads the dots set above. Of those, the rune and title-naming dots
    // and the dots of the separate reward buttons are left out of the sum, so they do not light
    // the more button.
    bool more = false;
    for (const Object* dot : {&_noticeRedDot, &_alertForInbox, &_petRedDot, &_growthSupportRedDot,
                              &_dailyRewardReddot, &_freeCoinReddot, &_attendanceEventReddot, &_towerReddot,
                              &_orbReddot, &_echoReddot, &_playtimeReddot, &_costumeReddot, &_enchantReddot})
        more = more || Shown(*dot);
    SetShown(moreRedDot, more);
}

bool UIViewMain::IsRedDotForUpgradeStatAndSkill() {
    // the upgrade screen's own tab markers, but the mercenary skills'
    return UIPopupUpgrade::IsStatRedDot() || UIPopupUpgrade::IsBasicAttackRedDot() || UIPopupUpgrade::IsSkillRedDot() ||
           UIPopupUpgrade::IsEnchantSkillRedDot();
}

void UIViewMain::RefreshRightHorizontalbar() {
    SetShown(upgradeReddot, IsRedDotForUpgradeStatAndSkill());
    SetShown(achievementRedDot, IsRedDotForAchievement());
    SetShown(upgradeEquipmentReddot, IsRedDotForUpgradeEquipment());
}

// The reward buttons show only while the stage text does (the more menu closed).
void UIViewMain::SetNewUserDailyRewardButtonActive() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // The null test on live comes first because AvailableList takes a reference; the same holds
    // for the two methods below.
    SetShown(newUserDailyRewardButton, live && StageTextShown() && AvailableList(*live, 1));
}

void UIViewMain::SetSpecialDailyRewardButtonActive() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    SetShown(specialDailyRewardButton, live && StageTextShown() && AvailableList(*live, 2));
}

void UIViewMain::SetNewbiePackageDailyRewardButtonActive() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    SetShown(newbiePackageDailyRewardButton, live && StageTextShown() && AvailableList(*live, 3));
}

void UIViewMain::SetPlaytimeRewardButtonActive() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Position 5 still keeps the button and 6 hides it, as does missing playtime info.
    SetShown(playtimeRewardButtom,
             live && StageTextShown() && live->dailyPlaytimeInfo && live->dailyPlaytimeInfo->Position <= 5);
}

double UIViewMain::LastCloseTowerPopupTimeStampMinute() {
    // the tower lobby writes it when it closes; a lobby never closed reads 0
    return ParseDouble(engine::Prefs::GetString("last_close_tower_popup_timestamp")).value_or(0);
}

// The more menu's rows stand below the stage text here, so the text stays; the buttons that give way
// to the menu follow the menu itself.
bool UIViewMain::StageTextShown() const {
    // while a popup hides the right-top content, the menu is as it was before
    const bool contentHidden = horizontalMenuList && !horizontalMenuList->activeSelf();
    // While the content is hidden, the remembered value stands in for the menu's current state: if
    // the menu was open before the popup, the result stays false and the reward and dungeon
    // buttons stay hidden.
    const bool moreMenuOpen = contentHidden ? originalMoreMenuGroupActiveValue : moreMenuGroup && moreMenuGroup->activeSelf();
    return currentStageInfoText && currentStageInfoText->gameObject().activeSelf() && !moreMenuOpen;
}

} // namespace game
