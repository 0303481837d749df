/*
 * Shows one world's stages at a time and lets the player move the battle to one of them. Open
 * picks the world of the selected stage, and Refresh rebuilds the page from the live setting, the
 * user and the balance tables. The stage rows are created once and refilled for each world. A
 * row's button goes through onMove to SelectedStage, which applies the cool-down and hands the
 * move to OutgameControllerModes; its callback turns to the new stage's world and refreshes.
 */
#include "game/ui/worldinfo/UIPopupWorldInfo.h"

#include <algorithm>
#include <cstdio>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

namespace {

// Seconds that must pass between two accepted moves.
constexpr double kMoveCoolTime = 1.5;

// With the fallback of 1 << 30 stages a world, WorldOf puts each stage up to that number in world
// 1, and PositionOf returns the stage number itself.
int32_t PerWorld() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // a setting that is not positive reads as one world of every stage
    return setting && setting->MaxStageInWorld > 0 ? setting->MaxStageInWorld : 1 << 30;
}

// Pads to at least two digits: 7 gives "07", 123 stays "123". The buffer has room for any 32-bit
// value.
std::string TwoDigits(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

} // namespace

// Stages count from 1, hence the shift by one before dividing and back after. With 10 a world,
// stage 10 is world 1, place 10, and stage 11 is world 2, place 1.
int32_t UIPopupWorldInfo::WorldOf(int32_t stage, int32_t perWorld) { return perWorld > 0 ? (stage - 1) / perWorld + 1 : 1; }
int32_t UIPopupWorldInfo::PositionOf(int32_t stage, int32_t perWorld) { return perWorld > 0 ? (stage - 1) % perWorld + 1 : stage; }

// ---- stage row ---------------------------------------------------------------------------------------

std::optional<EnchantScrollRank> ListItemStage::ScrollRankOf(const std::string& text) {
    static const std::pair<const char*, EnchantScrollRank> scrollRankDict[] = {
        {"X", EnchantScrollRank::X},          {"Y", EnchantScrollRank::Y},          {"Z", EnchantScrollRank::Z},
        {"ββ", EnchantScrollRank::Myth5},    {"δ", EnchantScrollRank::Myth10},     {"εεε", EnchantScrollRank::Myth15},
        {"ηη", EnchantScrollRank::Myth20},   {"ι", EnchantScrollRank::Myth25}};
    // The match is exact, so the table's text must agree character for character, including how
    // often a letter is repeated.
    for (const auto& [name, rank] : scrollRankDict)
        if (text == name) return rank;
    return std::nullopt;
}

std::string ListItemStage::RankNameKey(EnchantScrollRank rank) {
    const int v = static_cast<int>(rank);
    // Values up to 10 advance the key number in steps of three, later ones in steps of one: 4
    // gives "10", 10 gives "28" and 11 gives "31".
    return "scroll_enchant_rank_" + TwoDigits(v <= 10 ? 3 * v - 2 : v + 20);
}

void ListItemStage::UpdateEntity(int32_t stage, int32_t mobIdx, const std::string&, const std::string& farmItem,
                                 double farmChance, const BigInteger& rewardGold, bool isLock, bool isMoved) {
    stageNumber = stage;
    SetLabel(stageNameText, Format(UiText("stage_name"), mobIdx));
    // Rows are reused from world to world, so the parts are hidden first and nothing of the
    // previous stage's state stays visible.
    for (const auto* part : {&lockContent, &unlockContent, &huntingMark})
        if (engine::SceneObject* o = part->get()) o->SetActive(false);
    if (moveButton) moveButton->gameObject().SetActive(false);
    if (isLock) {
        if (lockContent) lockContent->SetActive(true);
        if (moveButton) moveButton->gameObject().SetActive(true);
        // A locked stage ends here: its farm and gold texts are not written, and the content that
        // is shown for a reached stage stays hidden.
        return;
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Looked up by the stage's overall number, not by its place in the world.
    const StageInfoModel* row = balance ? balance->StageInfoList.Nth(stage) : nullptr;
    std::string farm;
    const std::optional<EnchantScrollRank> rank = row ? ScrollRankOf(row->ScrollRank) : std::nullopt;
    if (!row || row->ScrollRank.empty() || !rank) {
        // a rank outside the eight is shown as no scroll
        farm = Format(UiText("desc_farm_itemNoscroll"), farmItem, farmChance * 100);
    } else {
        const InterSceneManager* scenes = InterSceneManager::Instance();
        const std::string rankName = Format(UiText(RankNameKey(*rank)), scenes ? scenes->GetColorForEnchantScroll(*rank) : std::string());
        // The table holds a share as text: "0.05" is shown as 5. Text that does not parse counts
        // as 0.
        const double scrollChance = ParseDouble(row->ScrollChance, NumberStyle::Permissive).value_or(0) * 100;
        farm = Format(UiText("desc_farm_item"), farmItem, farmChance * 100, rankName, Format("{0}", scrollChance));
    }
    SetLabel(farmText, farm);
    const LanguageManager* language = LanguageManager::Instance();
    SetLabel(goldText, language ? language->NumberToString(rewardGold) : rewardGold.ToString());
    if (unlockContent) unlockContent->SetActive(true);
    // The mark and the button exclude each other: the stage being fought has nothing to move to.
    if (huntingMark) huntingMark->SetActive(isMoved);
    if (moveButton) moveButton->gameObject().SetActive(!isMoved);
}

void ListItemStage::OnMoveButtonClicked() {
    if (onMove) onMove(stageNumber);
}

// ---- popup -------------------------------------------------------------------------------------------

void UIPopupWorldInfo::Open() {
    UIPopup::Open();
    UrlList::ShowWhereLinked(chanceInfoButton.get(), UrlList::ProbabilityType::StageDropProbability);
    UrlList::ShowWhereLinked(hottimeChanceInfoButton.get(), UrlList::ProbabilityType::HotTimeRewardProbability);
    // Starts at the world being fought, not the page left open last time. Without user data the
    // previous page number stays.
    if (const UserModel* user = ServerNetworkManager::LiveUser()) currentWorldIdx = WorldOf(user->SelectedStage, PerWorld());
    Refresh();
    StartCoroutine(FocusListToTop(stageList));
}

void UIPopupWorldInfo::Refresh() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Without all three sources the page is left as it was.
    if (!setting || !user || !balance) return;
    SetLabel(titleText, Format(UiText("world_name"), currentWorldIdx));
    if (prevButton) prevButton->gameObject().SetActive(currentWorldIdx != 1);
    if (nextButton) nextButton->gameObject().SetActive(currentWorldIdx == 1 || currentWorldIdx != setting->LastWorldIndex);
    const std::string region = std::to_string(currentWorldIdx);
    std::vector<const StageInfoModel*> stages;
    // The region is compared as text, so only a plain decimal such as "3" matches world 3. The
    // pointers collected here refer to the balance list's own entries and are used only within
    // this call.
    for (const auto& row : balance->StageInfoList)
        if (row && row->RegionId == region) stages.push_back(row.get());
    const int32_t perWorld = PerWorld();
    const int32_t bestWorld = WorldOf(user->StageProgress, perWorld);
    const int32_t bestPosition = PositionOf(user->StageProgress, perWorld);
    // Runs once, on the first refresh that has both the list and the template. That world's stage
    // count fixes the number of rows for good.
    if (!isSetting && stageList && stageRowTemplate) {
        for (size_t i = 0; i < stages.size(); ++i) {
            ListItemStage& row = stageRowTemplate(stageList->gameObject());
            // The row holds a reference that is checked on use, not a bare pointer, so a click
            // does nothing once the popup is gone.
            engine::Ref<UIPopupWorldInfo> self(*this);
            row.onMove = [self](int32_t stage) {
                if (UIPopupWorldInfo* popup = self.get()) popup->SelectedStage(stage);
            };
            stageInfoList.emplace_back(row);
        }
        isSetting = true;
    }
    // a world with more stages than the first one shown keeps to the rows made; one with fewer leaves
    // the rest hidden
    for (size_t i = 0; i < stageInfoList.size(); ++i) {
        ListItemStage* row = stageInfoList[i].get();
        if (!row) continue;
        row->gameObject().SetActive(i < stages.size());
        if (i >= stages.size()) continue;
        const StageInfoModel& info = *stages[i];
        const auto k = static_cast<int32_t>(i + 1);
        // Turns the place back into the overall number, the reverse of WorldOf and PositionOf:
        // with 10 a world, place 4 of world 3 is 4 + 10 * 2 = 24.
        const int32_t stage = k + perWorld * (currentWorldIdx - 1);
        // With progress at stage 24 and 10 a world, worlds 1 and 2 are open, world 3 is open up to
        // place 4, and everything after that is locked.
        const bool locked = currentWorldIdx > bestWorld || (currentWorldIdx == bestWorld && k > bestPosition);
        const auto tier = ParseInt64(info.RewardTier);
        // A reward tier that does not parse or has no gold entry shows 0 gold.
        const GoldInfoModel* gold = tier ? balance->RewardGoldInfoList.Nth(*tier) : nullptr;
        const double chance = ParseDouble(info.FarmChance, NumberStyle::Permissive).value_or(0);
        row->UpdateEntity(stage, k, TwoDigits(currentWorldIdx) + "_" + TwoDigits(k), info.FarmItem, chance,
                          gold ? gold->FinalValue() : BigInteger(0), locked, stage == user->SelectedStage);
    }
}

void UIPopupWorldInfo::OnPrevWorldButtonClicked() {
    if (currentWorldIdx == 1) return;
    --currentWorldIdx;
    Refresh();
}

void UIPopupWorldInfo::OnNextWorldButtonClicked() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // The last world comes from the live setting; without it the page does not turn, since the
    // limit is unknown.
    if (!setting || currentWorldIdx == setting->LastWorldIndex) return;
    ++currentWorldIdx;
    Refresh();
}

void UIPopupWorldInfo::SelectedStage(int32_t selectedStage) {
    const double now = engine::Time::realtimeSinceStartup();
    const double remain = std::max(lastChange + kMoveCoolTime - now, 0.0);
    // A negative lastChange means no move yet, so the first one always passes. The toast rounds up
    // to whole seconds: with 1.1 s left it says 2, with 0.3 s it says 1. A refused click returns
    // before lastChange is set and so does not prolong the wait.
    if (lastChange >= 0 && remain > 0) {
        if (OutgameController* controller = OutgameController::Instance())
            controller->ShowToast(Format(UiText("network_cooldown"), TruncateToInt32(remain) + 1), true);
        return;
    }
    // Set before the move is requested, so the cool-down runs from the click and not from the
    // callback.
    lastChange = now;
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    engine::Ref<UIPopupWorldInfo> self(*this);
    modes->SelectStage(selectedStage, [self, selectedStage] {
        UIPopupWorldInfo* popup = self.get();
        if (!popup) return;
        // The player may have turned the page in the meantime; the view goes back to the world of
        // the chosen stage so that its hunting mark is visible.
        popup->currentWorldIdx = WorldOf(selectedStage, PerWorld());
        popup->Refresh();
    });
}

void UIPopupWorldInfo::OnChanceInfoLinkButtonClicked() {
    // Without a link for this page the click does nothing.
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::StageDropProbability)) PageOpenController::OpenPage(*url);
}

void UIPopupWorldInfo::OnHottimeChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::HotTimeRewardProbability)) PageOpenController::OpenPage(*url);
}

} // namespace game
