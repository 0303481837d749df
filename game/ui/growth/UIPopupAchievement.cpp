/*
 * Shows the achievements in a grid of rows and claims their gem rewards, singly or all at once.
 * Refresh joins each balance entry with the player's record and hands the result to the row at the
 * same position; the row works out whether it can be claimed, and the screen's claim-all button
 * relies on those row flags. Claims go through the OutgameController, whose answers mark the
 * screen as changed and lead to a new Refresh. The player data is synced once, on closing, if
 * something was claimed.
 */
#include "game/ui/growth/UIPopupAchievement.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/GrowthText.h"

namespace game {

namespace {

constexpr const char* kPlayTime = "achievement_02";
constexpr const char* kRuneSummons = "achievement_11";
constexpr const char* kSyncOrigin = "UIPopupAchievement";

// Sprite 0 is the claimable look and sprite 1 the other; a list too short for the index leaves the
// image unchanged.
void SetSprite(engine::ui::Image* image, const std::vector<std::string>& sprites, bool claimable) {
    const size_t index = claimable ? 0 : 1;
    if (image && index < sprites.size()) image->sprite = engine::ui::Sprites::Load(sprites[index]);
}

UIPopupAchievement* ShownScreen() {
    UIPopupAchievement* popup = OutgameGrowthScreens::uiPopupAchievement.get();
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}

void ToastRewards(int64_t gems) {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(Format(UiText("message_thank_you_with_rewards"), gems), true);
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------------------

void ListItemAchievement::UpdateEntity(const std::string& id, int64_t currentValue, int64_t goalValue,
                                       int64_t previousGoal, int32_t rewardGemCount, bool isMax) {
    achievementId = id;
    if (getButton) getButton->gameObject().SetActive(false);
    SetLabel(achievementNameText, UiText(id + "_name"));
    SetLabel(rewardGemText, std::to_string(rewardGemCount));
    if (isMax) {
        SetLabel(achievementValueText, "Max");
        if (achievementValueSlider) achievementValueSlider->SetValueWithoutNotify(1);
        isAvailableGetReward = false;
    } else {
        // the play time counts seconds and shows minutes
        const int64_t shown = id == kPlayTime ? currentValue / 60 : currentValue;
        // Whole minutes, rounded down: 3599 seconds show as 59. The bar and the claim test below
        // still use the raw seconds.
        const int64_t shownGoal = id == kPlayTime ? goalValue / 60 : goalValue;
        SetLabel(achievementValueText, Format(UiText(id + "_progress"), shown, shownGoal));
        // The bar covers only the stretch since the previous goal: with a previous goal of 100, a
        // goal of 200 and a count of 150 it is half full. A stretch of 0 or less counts as full,
        // which also avoids dividing by zero, and the clamp holds a count below the previous goal
        // at 0.
        const int64_t span = goalValue - previousGoal;
        const float fill = span > 0 ? static_cast<float>(currentValue - previousGoal) / static_cast<float>(span) : 1.0f;
        if (achievementValueSlider) achievementValueSlider->SetValueWithoutNotify(std::clamp(fill, 0.0f, 1.0f));
        isAvailableGetReward = currentValue >= goalValue;
    }
    if (getButton) {
        getButton->SetInteractable(isAvailableGetReward);
        getButton->gameObject().SetActive(true);
    }
    SetSprite(getButtonImage.get(), getButtonSpriteList, isAvailableGetReward);
}

void ListItemAchievement::OnRequestRewardButtonClicked() {
    // The flag comes from the last UpdateEntity, so a click is judged by what the row currently
    // shows.
    if (!isAvailableGetReward) return;
    if (UIPopupAchievement* popup = ShownScreen()) popup->RequestReward(achievementId);
    growth::PlayRowSound();
}

// ---- the screen ----------------------------------------------------------------------------------------

int64_t UIPopupAchievement::PreviousGoal(int32_t level, int32_t goal, int32_t basicGoal, bool isIncreaseGoal,
                                         int32_t maxIncreaseGoal) {
    // Before the first level there is no earlier goal, so progress starts at 0.
    if (level <= 0) return 0;
    // The last step grew with the level up to a cap: a goal of 60 at level 3 with a basic goal of
    // 10 gives 60 - 30 = 30, or 40 if the cap is 20. The product is taken in 64 bits so that a
    // high level cannot overflow it.
    if (isIncreaseGoal) return int64_t{goal} - std::min<int64_t>(int64_t{basicGoal} * level, maxIncreaseGoal);
    // With a fixed step the previous goal is one basic goal lower: 50 with a basic goal of 10
    // gives 40.
    return int64_t{goal} - basicGoal;
}

void UIPopupAchievement::Open() {
    UIPopup::Open();
    // Cleared on opening so that Close syncs only for claims made since then.
    isChanged = false;
    LayOutGrid();
    Refresh();
}

// Divides the area into four columns and three lines. With a width of 1000 and spacing and side
// padding of 20, a cell is (1000 - 60 - 40) / 4 = 225 wide.
void UIPopupAchievement::LayOutGrid() {
    engine::ui::RectTransform* area = achievementListParentTransform.get();
    if (!area) return;
    const engine::Vector2 size = area->sizeDelta;
    const float width = (size.x - 3 * grid.horizontalSpacing - grid.left - grid.right) * 0.25f;
    const float height = (size.y - 2 * grid.verticalSpacing - grid.top - grid.bottom) / 3;
    for (size_t i = 0; i < listItemAchievementList.size(); ++i) {
        ListItemAchievement* row = listItemAchievementList[i].get();
        auto* rect = row ? row->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        const float column = static_cast<float>(i % 4), line = static_cast<float>(i / 4);
        rect->sizeDelta = {width, height};
        // Positions are cell centres measured from the middle of the area, with y falling line by
        // line. In the 1000-wide example the columns sit at -367.5, -122.5, 122.5 and 367.5. A
        // thirteenth row would land below the area.
        rect->anchoredPosition = {-size.x / 2 + grid.left + width / 2 + column * (width + grid.horizontalSpacing),
                                  size.y / 2 - grid.top - height / 2 - line * (height + grid.verticalSpacing)};
    }
}

void UIPopupAchievement::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    UserModel* user = ServerNetworkManager::LiveUser();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !user || !balance) return;
    size_t i = 0;
    for (const auto& info : balance->AchievementInfoList) {
        // Counted before any entry is skipped, so a missing entry or record does not shift the
        // later achievements onto other rows.
        const size_t index = i++;
        if (!info || index >= listItemAchievementList.size()) continue;
        AchievementModel* record = lookup::FindById(user->AchievementInfo, info->Id);
        ListItemAchievement* row = listItemAchievementList[index].get();
        if (!record || !row) continue; // the row keeps what it showed
        int64_t current = record->Count;
        const int64_t previous =
            PreviousGoal(record->Level, record->Goal, info->BasicGoal, info->IsIncreaseGoal, info->MaxIncreaseGoal);
        // For these two achievements the level decides: reaching the maximum sets the flag in the
        // player's record itself, and the row then shows "Max" and cannot be claimed.
        if ((info->Id == "achievement_05" || info->Id == "achievement_07") && record->Level >= info->MaxLevel &&
            !record->IsMaxLevel)
            record->IsMaxLevel = true;
        // Adds the manager's running count to a local copy, so the record is not changed and
        // repeated refreshes do not add it twice.
        if (info->Id == kRuneSummons) current += live->runeSummonCount;
        row->UpdateEntity(info->Id, current, record->Goal, previous, info->GemReward, record->IsMaxLevel);
    }
    // Must follow the loop, because it reads the flags the rows have just set.
    const bool any = IsAvailableGetAllReward();
    if (getAllAchiveRewardBtn) getAllAchiveRewardBtn->SetInteractable(any);
    SetSprite(getAllAchiveRewardBtnImg.get(), getButtonSpriteList, any);
}

void UIPopupAchievement::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    // One sync covers every claim since opening, and closing without a claim sends nothing.
    if (isChanged)
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, kSyncOrigin);
    isChanged = false;
}

void UIPopupAchievement::RequestReward(const std::string& achievementId) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    // The answer may come after the popup is gone, so the callback goes through the reference and
    // drops out when it is empty.
    engine::Ref<UIPopupAchievement> self(*this);
    controller->RequestAchievementReward(achievementId, [self](int32_t gems) {
        UIPopupAchievement* popup = self.get();
        if (!popup) return;
        // Set even for an answer of 0 gems, which shows no toast but still refreshes the rows.
        popup->isChanged = true;
        if (gems != 0) ToastRewards(gems);
        popup->Refresh();
    });
}

bool UIPopupAchievement::IsAvailableGetAllReward() const {
    return std::any_of(listItemAchievementList.begin(), listItemAchievementList.end(),
                       [](const auto& row) { return row && row->IsAvailableGetReward(); });
}

void UIPopupAchievement::GetAllAchiveReward() {
    if (!IsAvailableGetAllReward()) return;
    // Takes the ids down first, so the batch is fixed before any request goes out.
    std::vector<std::string> ids;
    for (const auto& row : listItemAchievementList)
        if (row && row->IsAvailableGetReward()) ids.push_back(row->GetAchievementId());
    RequestReward_Multi(ids);
}

void UIPopupAchievement::RequestReward_Multi(const std::vector<std::string>& ids) {
    // A second press during a running batch is ignored, so the same ids are not requested twice.
    if (_isRequestRewardMultiCorLogic) return;
    // Set before the start because the routine clears it as its last step.
    _isRequestRewardMultiCorLogic = true;
    multiRoutine_ = StartCoroutine(RequestRewardMultiRoutine(ids));
}

// Claims one id at a time, waiting for each answer before the next request. The list is taken by
// value because the caller's vector is gone while the routine still runs over later frames.
engine::Routine UIPopupAchievement::RequestRewardMultiRoutine(std::vector<std::string> ids) {
    int64_t total = 0;
    for (const std::string& id : ids) {
        // Shared by the loop and both callbacks. Success and failure both clear it, so a failed
        // claim only adds nothing and the batch moves on.
        auto waiting = std::make_shared<bool>(true);
        if (OutgameController* controller = OutgameController::Instance())
            controller->RequestAchievementReward(
                id,
                [this, waiting, &total](int32_t gems) {
                    isChanged = true;
                    total += gems;
                    *waiting = false;
                },
                [waiting] { *waiting = false; });
        else
            *waiting = false;
        while (*waiting) co_await engine::NextFrame();
    }
    // One toast for the whole batch: answers of 50, a failure and 30 show 80. With a total of 0
    // there is neither toast nor sound.
    if (total > 0) {
        ToastRewards(total);
        growth::PlayRowSound();
    }
    // The rows are redrawn once here, after the last answer, rather than after each claim.
    Refresh();
    _isRequestRewardMultiCorLogic = false;
}

void OutgameGrowthScreens::ShowAchievementPopup() {
    if (UIPopupAchievement* popup = uiPopupAchievement.get()) popup->Open();
}

// Does nothing while the popup is hidden, since Open refreshes it anyway.
void OutgameGrowthScreens::RefreshAchievementPopup() {
    if (UIPopupAchievement* popup = ShownScreen()) popup->Refresh();
}

} // namespace game
