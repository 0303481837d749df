/*
 * Fills one row of the summon list and passes its button clicks on. UpdateEntity reads the live
 * user, settings and catalog, then sets the name, the level bar, the gem gates of the two summon
 * buttons and the lock panel according to summonType. Echo takes its own path: its values are
 * packed into a ListItemSummonData and drawn by ApplyData, using the same helpers. ShowLevel keeps
 * the level in summonLevel, which the chance popup later reads. SummonItem hands the actual summon
 * to the shared UIPopupSummon2.
 */
#include "game/ui/summon/ListItemSummon.h"

#include <algorithm>
#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/CatalogModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"
#include "game/ui/summon/UIPopupSummon2.h"

namespace game {

namespace {

// Member pointers name the two user fields to read, so one piece of code in UpdateEntity can draw
// the bar for every kind that LevelOf maps.
struct Levelled {
    const char* levelKey;
    int32_t UserModel::*level;
    int32_t UserModel::*exp;
};

// The level and experience pair of the kinds that have one; none for the others.
const Levelled* LevelOf(SummonType type) {
    // Static, so the returned pointers stay valid after the call.
    static const Levelled weapon{"summon_level_weapon", &UserModel::WeaponGachaLevel, &UserModel::WeaponGachaExp};
    static const Levelled klass{"summon_level_class", &UserModel::ClassGachaLevel, &UserModel::ClassGachaExp};
    static const Levelled mercenary{"summon_level_mercenary", &UserModel::MercenaryGachaLevel, &UserModel::MercenaryGachaExp};
    static const Levelled orb{"summon_level_orb", &UserModel::OrbGachaLevel, &UserModel::OrbGachaExp};
    static const Levelled pet{"summon_level_pet", &UserModel::PetGachaLevel, &UserModel::PetGachaExp};
    switch (type) {
    case SummonType::WEAPON: return &weapon;
    case SummonType::CLASS: return &klass;
    case SummonType::MERCENARY: return &mercenary;
    case SummonType::ORB: return &orb;
    case SummonType::RELIC:
    case SummonType::LEGEMDARY_RELIC:
    case SummonType::RUNE:
    case SummonType::AURA:
    // Echo does have a level, but UpdateEntity draws it through ApplyData and returns before
    // LevelOf is asked.
    case SummonType::ECHO: return nullptr;
    // A type not listed above is treated as a pet here, in NameKey and in UpdateEntity's price
    // switch. A new kind needs its own case in all three.
    default: return &pet;
    }
}

const char* NameKey(SummonType type) {
    switch (type) {
    case SummonType::WEAPON: return "summon_weapon";
    case SummonType::CLASS: return "summon_class";
    case SummonType::RELIC: return "summon_relic";
    case SummonType::LEGEMDARY_RELIC: return "summon_legendary_relic";
    case SummonType::MERCENARY: return "summon_mercenary";
    case SummonType::RUNE: return "summon_rune";
    case SummonType::AURA: return "summon_aura";
    case SummonType::ORB: return "summon_orb";
    case SummonType::ECHO: return "desc_Echo_summon";
    default: return "summon_pet";
    }
}

// The experience the next level needs: the requirement of table row `level` (the row after the level's
// own); none past the table's end.
std::optional<int32_t> Requirement(int32_t level) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const SummonInfoModel* row = balance ? balance->SummonInfoList.At(level) : nullptr;
    if (!row) return std::nullopt;
    // The table holds the requirement as text. Text that can't be parsed becomes -1, which
    // ShowLevel draws as MAX, just as it does for a missing row.
    return ParseInt32(row->SummonExp).value_or(-1);
}

// grouped as the rows with fixed prices are ("1,000")
void SetPrice(const engine::Ref<engine::ui::Text>& label, int64_t price) { SetLabel(label, Format("{0:N0}", price)); }

} // namespace

std::string ListItemSummon::UnlockText(int32_t openStageProgress, int32_t maxStageInWorld) {
    // At least 1, so the division and remainder below never divide by zero.
    const int32_t perWorld = std::max(maxStageInWorld, 1);
    // Turns a progress value into a world and a stage, both counted from 1. With 10 stages per
    // world, progress 12 gives n = 10 and so world 2, stage 1; progress 11 gives n = 9 and so
    // world 1, stage 10. The split is meant for values from 2 up.
    const int32_t n = openStageProgress - 2;
    return Format(UiText("message_unlock_stage_progress"), n / perWorld + 1, n % perWorld + 1);
}

// A balance equal to the price is enough. The gates look at gems alone; whether the kind is open
// yet is shown separately by the lock panel.
void ListItemSummon::SetGates(int64_t one, int64_t eleven, int32_t gems) {
    if (summon1Button) summon1Button->SetInteractable(gems >= one);
    if (summon11Button) summon11Button->SetInteractable(gems >= eleven);
}

void ListItemSummon::ShowLevel(const char* levelKey, int32_t level, int32_t exp, bool atEnd, int32_t requirement) {
    // Kept for OnSummonChanceInfoButtonClicked. Kinds without a level never come through here, so
    // their summonLevel is not updated by UpdateEntity.
    summonLevel = level;
    if (atEnd || requirement == -1) {
        SetLabel(summonExpInfoText, "MAX");
        // Set without notifying, so drawing the row doesn't trigger the slider's change handlers.
        if (summonExpSlider) summonExpSlider->SetValueWithoutNotify(1);
    } else {
        SetLabel(summonExpInfoText, std::to_string(exp) + "/" + std::to_string(requirement));
        // 30 of 120 gives 0.25. A requirement of 0 shows a full bar instead of dividing by zero.
        if (summonExpSlider)
            summonExpSlider->SetValueWithoutNotify(requirement > 0 ? static_cast<float>(exp) / static_cast<float>(requirement) : 1.f);
    }
    SetLabel(summonLevelInfoText, Format(UiText(levelKey), level));
}

void ListItemSummon::Lock(const std::string& text) {
    if (lockPanel) lockPanel->SetActive(true);
    SetLabel(lockText, text);
}

void ListItemSummon::Unlock() {
    // The old lock text is left in place; the next Lock overwrites it.
    if (lockPanel) lockPanel->SetActive(false);
}

// A kind closed by the server reads as coming soon whatever the player's progress. Reaching the
// opening progress exactly is enough: with an opening value of 12, progress 11 is locked and 12 is
// open.
void ListItemSummon::StageLock(bool isOpen, int32_t stageProgress, int32_t openStageProgress, int32_t maxStageInWorld) {
    if (!isOpen) Lock(UiText("message_coming_soon"));
    else if (stageProgress < openStageProgress) Lock(UnlockText(openStageProgress, maxStageInWorld));
    else Unlock();
}

void ListItemSummon::UpdateEntity() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const UserModel* user = live ? live->User() : nullptr;
    const SettingModel* setting = live ? live->Setting() : nullptr;
    // Without user or settings the row keeps what it last showed.
    if (!user || !setting) return;
    // Stands in when no catalog is loaded, so the price reads below need no null checks. It is
    // declared at function level because the reference must outlive those reads.
    const CatalogModel empty;
    const CatalogModel& catalog = live->Catalog() ? *live->Catalog() : empty;
    const int32_t gems = live->TotalGem();
    SetLabel(summonNameText, UiText(NameKey(summonType)));

    if (summonType == SummonType::ECHO) {
        ListItemSummonData data;
        data.isOpenByServer = setting->IsEchoOpen;
        data.userStageProgress = user->StageProgress;
        data.contentOpenStageProgress = setting->EchoOpenStageProgress;
        data.maxStageInWorld = setting->MaxStageInWorld;
        data.contentGachaLevel = user->EchoGachaLevel;
        data.contentGachaExp = user->EchoGachaExp;
        // No row means the level table has ended: isMaxSummonLevel becomes true, and the -1 stored
        // as nextGachaExp is not shown as a number.
        const auto requirement = Requirement(user->EchoGachaLevel);
        data.isMaxSummonLevel = !requirement;
        data.nextGachaExp = requirement.value_or(-1);
        data.totalGem = gems;
        ApplyData(data);
        // Leaving here matters: the switch below has no echo case, and its default would replace
        // the echo gates with 30 and 300.
        return;
    }

    if (const Levelled* levelled = LevelOf(summonType)) {
        const int32_t level = user->*levelled->level;
        const auto requirement = Requirement(level);
        ShowLevel(levelled->levelKey, level, user->*levelled->exp, !requirement, requirement.value_or(-1));
    }

    switch (summonType) {
    case SummonType::WEAPON:
    // These gates, like those of the relics, mercenaries and pets, are literals, and no price
    // label is written for them. A change here doesn't change the price the row displays.
    case SummonType::CLASS: SetGates(10, 100, gems); break;
    case SummonType::RELIC: SetGates(100, 1000, gems); break;
    case SummonType::LEGEMDARY_RELIC: {
        SetGates(200, 2000, gems);
        // Reasons are tested in order and the first match is shown: closed by the server, too
        // little progress, then nothing left to gain. Without a SummonController the last test is
        // skipped and the row unlocks.
        const SummonController* summons = SummonController::Instance();
        if (!setting->IsLegendaryRelicOpen) Lock(UiText("message_coming_soon"));
        else if (user->StageProgress < setting->LegendaryRelicOpenStageProgress)
            Lock(UnlockText(setting->LegendaryRelicOpenStageProgress, setting->MaxStageInWorld));
        else if (summons && summons->PossibleLegendaryRelicIds().empty()) Lock(UiText("message_max_reached"));
        else Unlock();
        break;
    }
    case SummonType::MERCENARY:
        SetGates(50, 500, gems);
        StageLock(setting->IsMercenaryAndroidOpen, user->StageProgress, setting->MercenaryOpenStageProgress, setting->MaxStageInWorld);
        break;
    case SummonType::RUNE:
        SetGates(catalog.RuneGachaPrice, catalog.RuneGacha11Price, gems);
        SetPrice(summon1PriceText, catalog.RuneGachaPrice);
        SetPrice(summon11PriceText, catalog.RuneGacha11Price);
        StageLock(setting->IsRuneAndroidOpen, user->StageProgress, setting->RuneOpenStageProgress, setting->MaxStageInWorld);
        break;
    case SummonType::AURA: {
        SetGates(catalog.AuraGachaPrice, catalog.AuraGacha11Price, gems);
        // Aura and orb rows write both pairs of price labels. Rune rows write only the summon1 and
        // summon11 labels, and ApplyData only the priceFor ones.
        for (const auto* label : {&priceFor1Text, &summon1PriceText}) SetPrice(*label, catalog.AuraGachaPrice);
        for (const auto* label : {&priceFor11Text, &summon11PriceText}) SetPrice(*label, catalog.AuraGacha11Price);
        const BalanceInfoManager* balance = BalanceInfoManager::Instance();
        // the first aura the player can still gain or grow
        bool growing = false;
        if (balance)
            for (const auto& row : balance->AuraBalanceInfo) {
                auto owned = GearRequests::OwnedAura(*live, row->ItemId);
                // One aura that is unowned or below its maximum settles the question, so the
                // search stops there.
                if (!owned || !owned->IsMaxLevel()) {
                    growing = true;
                    break;
                }
            }
        // Unlike the legendary relics, a finished collection is reported ahead of missing stage
        // progress.
        if (!setting->IsAuraOpen) Lock(UiText("message_coming_soon"));
        else if (!growing) Lock(UiText("message_max_reached"));
        else if (user->StageProgress < setting->AuraOpenStage) Lock(UnlockText(setting->AuraOpenStage, setting->MaxStageInWorld));
        else Unlock();
        break;
    }
    case SummonType::ORB:
        SetGates(catalog.OrbGachaPrice, catalog.OrbGacha11Price, gems);
        for (const auto* label : {&priceFor1Text, &summon1PriceText}) SetPrice(*label, catalog.OrbGachaPrice);
        for (const auto* label : {&priceFor11Text, &summon11PriceText}) SetPrice(*label, catalog.OrbGacha11Price);
        StageLock(setting->IsOrbOpen, user->StageProgress, setting->OrbOpenStageProgress, setting->MaxStageInWorld);
        break;
    default: SetGates(30, 300, gems); break;
    }
}

void ListItemSummon::ApplyData(const ListItemSummonData& data) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const int32_t price = setting ? setting->EchoSummonPrice : 0;
    // The larger summon costs ten single prices: at 150 the gates are 150 and 1500, and the labels
    // read 150 and 1,500. The price is widened to 64 bits before multiplying, so the product can't
    // overflow 32 bits.
    SetGates(price, int64_t{price} * 10, data.totalGem);
    SetPrice(priceFor1Text, price);
    SetPrice(priceFor11Text, int64_t{price} * 10);
    ShowLevel("summon_level_echo", data.contentGachaLevel, data.contentGachaExp, data.isMaxSummonLevel, data.nextGachaExp);
    StageLock(data.isOpenByServer, data.userStageProgress, data.contentOpenStageProgress, data.maxStageInWorld);
}

// Rune, aura and orb have their own calls on the popup; the other kinds, echo included, share
// Summon and are told apart by the type passed along. Without the popup a click does nothing.
void ListItemSummon::SummonItem(int32_t itemCount) {
    UIPopupSummon2* popup = OutgameSummon::uiPopupSummon2.get();
    if (!popup) return;
    switch (summonType) {
    case SummonType::RUNE: popup->SummonRune(itemCount); break;
    case SummonType::AURA: popup->SummonAura(itemCount); break;
    case SummonType::ORB: popup->SummonOrb(itemCount); break;
    default: popup->Summon(summonType, itemCount); break;
    }
}

void ListItemSummon::OnSummonInfoButtonClicked() { OutgameSummon::ShowSummonLevelInfoPopup(summonType); }

// Passes the level from the last ShowLevel, so the row has to be updated before its chances are
// opened for the current level.
void ListItemSummon::OnSummonChanceInfoButtonClicked() { OutgameSummon::ShowGachaInfoPopup(summonType, summonLevel); }

void ListItemSummon::OnSummonBewareInfoButtonClicked() {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowGenericInfo(UiText("RelicGacha_Notice_Text"));
}

} // namespace game
