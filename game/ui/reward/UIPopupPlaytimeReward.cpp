/*
 * Builds a popup that lists playtime rewards and lets the player claim the reached ones. Open
 * creates the rows from the backend's reward table, then Update runs Refresh once a frame to
 * compare the backend's playtime and claim position with the rows. The claim handler does not read
 * the rows: it works out the indexes again from backend data through ReachedIndexes and hands them
 * to OutgameRewards. Refresh and ReachedIndexes must therefore keep the same rule of whole minutes
 * against TargetTime, or the markers and the claim would disagree.
 */
#include "game/ui/reward/UIPopupPlaytimeReward.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

ListItemPlaytimeReward& BuildRow(SceneObject* parent) {
    RectTransform& root = Box("Playtime Reward Item", parent, {760, 80});
    Fill(root, {0.2f, 0.22f, 0.3f, 1});
    SceneObject* o = &root.gameObject();
    auto& row = o->AddComponent<ListItemPlaytimeReward>();
    row._timeText = engine::Ref<Text>(Label("Time Text", o, {300, 60}, {-220, 0}, 28, engine::ui::TextAnchor::MiddleLeft));
    row._itemText = engine::Ref<Text>(Label("Item Text", o, {220, 60}, {60, 0}, 28));
    row._rewardCount = engine::Ref<Text>(Label("Count Text", o, {160, 60}, {270, 0}, 28, engine::ui::TextAnchor::MiddleRight));
    RectTransform& dot = Box("Red Dot", o, {24, 24}, {365, 25});
    // The dot and the dimming panel are not raycast targets, so they do not catch taps meant for
    // what lies beneath them.
    Fill(dot, {0.9f, 0.1f, 0.1f, 1}).raycastTarget = false;
    row._redDot = engine::Ref<SceneObject>(dot.gameObject());
    RectTransform& block = Box("Block Panel", o, {760, 80});
    Fill(block, {0, 0, 0, 0.6f}).raycastTarget = false;
    row._blockPanel = engine::Ref<SceneObject>(block.gameObject());
    return row;
}

void Show(const engine::Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.get()) o->SetActive(shown);
}

} // namespace

void ListItemPlaytimeReward::UpdateEntity(const std::string& itemType, int32_t time, int32_t rewardCount) {
    // Kept because Refresh compares the minutes played with it later.
    targetTime = time;
    const std::string name = TableText(LanguageDataType::ENTITY, itemType);
    // An id with no entry in the entity table is shown as the raw id instead of a blank label.
    SetLabel(_itemText, name.empty() ? itemType : name);
    SetLabel(_rewardCount, std::to_string(rewardCount));
    SetLabel(_timeText, Format(UiText("stay_reward_step"), time));
    Show(_redDot, false);
    Show(_blockPanel, false);
}

void ListItemPlaytimeReward::SetReceivedReward() {
    Show(_redDot, false);
    Show(_blockPanel, true);
}

void ListItemPlaytimeReward::SetReceivableReward() {
    Show(_redDot, true);
    Show(_blockPanel, false);
}

// Without a list parent, a backend or a reward table no rows are made, and the next opening tries
// again because the list is still empty.
void UIPopupPlaytimeReward::Open() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    // The rows are made once per popup and kept for every later opening.
    if (_playtimeRewardList.empty() && _listParent && backend && backend->PlaytimeRewardList())
        for (const PlaytimeRewardModel& reward : backend->PlaytimeRewardList()->PlaytimeRewardList) {
            ListItemPlaytimeReward& row = BuildRow(&_listParent->gameObject());
            row.UpdateEntity(reward.RewardItemId, reward.TargetTime, reward.Count);
            _playtimeRewardList.emplace_back(row);
        }
    // Starts disabled, so a state left from an earlier opening cannot be tapped before Refresh
    // finds a reached reward.
    if (engine::ui::Button* button = _receiveButton.get()) button->SetInteractable(false);
    UIPopup::Open();
}

void UIPopupPlaytimeReward::Update() { Refresh(); }

void UIPopupPlaytimeReward::Refresh() {
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    const DailyPlaytimeInfo* playtime = backend ? backend->DailyPlaytime() : nullptr;
    if (!playtime) return;
    // Integer division drops the started minute: 119 seconds count as 1 minute.
    const int32_t minutes = playtime->PlaytimeSecond / 60;
    SetLabel(_playtimeText, Format(UiText("stay_reward_timer"), minutes));
    if (_playtimeRewardList.empty()) return;
    bool claimable = false;
    for (size_t i = 0; i < _playtimeRewardList.size(); ++i) {
        ListItemPlaytimeReward* row = _playtimeRewardList[i].get();
        // A dead row is skipped but still uses up its index, so later rows stay lined up with
        // Position.
        if (!row) continue;
        // Position counts the rewards already claimed. With Position 2, 62 minutes and targets 10,
        // 30, 60 and 120, rows 0 and 1 are received, row 2 is claimable and row 3 is left
        // untouched. The signed cast keeps a negative Position from turning into a huge unsigned
        // number.
        if (static_cast<int64_t>(i) < playtime->Position) {
            row->SetReceivedReward();
        } else if (minutes >= row->targetTime) {
            row->SetReceivableReward();
            claimable = true;
        }
    }
    if (engine::ui::Button* button = _receiveButton.get()) button->SetInteractable(claimable);
}

std::vector<int32_t> UIPopupPlaytimeReward::ReachedIndexes(const DailyPlaytimeInfo& playtime,
                                                           const PlaytimeRewardListModel& table) {
    std::vector<int32_t> indexes;
    const int32_t minutes = playtime.PlaytimeSecond / 60;
    // Starts at the first unclaimed reward, with a negative Position treated as 0. Position 2, 62
    // minutes and targets 10, 30, 60 and 120 give {2}.
    for (int32_t i = std::max(playtime.Position, 0); i < static_cast<int32_t>(table.PlaytimeRewardList.size()); ++i) {
        if (table.PlaytimeRewardList[static_cast<size_t>(i)].TargetTime > minutes) continue;
        indexes.push_back(i);
    }
    return indexes;
}

void UIPopupPlaytimeReward::OnReceivePlaytimeRewardClicked() {
    const UtcTime now = Timer::NowUTC();
    // Taps within two seconds of the last accepted one are dropped. The min() test comes first
    // because subtracting that sentinel from the current time could overflow.
    if (lastClickTime != UtcTime::min() && now - lastClickTime < std::chrono::seconds(2)) return;
    // Stamped before the checks below, so a tap that finds nothing to claim also starts the
    // two-second wait.
    lastClickTime = now;
    const ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || !backend->DailyPlaytime() || !backend->PlaytimeRewardList()) return;
    const auto indexes = ReachedIndexes(*backend->DailyPlaytime(), *backend->PlaytimeRewardList());
    if (indexes.empty()) return;
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->ReceivePlaytimeReward(indexes);
}

} // namespace game
