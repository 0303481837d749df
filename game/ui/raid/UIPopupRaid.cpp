/*
 * Runs the raid lobby: prices entries, hands join and open requests to the raid controller,
 * mirrors the raid chat and edits trophies. Account data is looked up again from
 * ServerNetworkManager at every use, so texts and rows show the state of their last refresh.
 * Trophy actions change the inventory through OutgameController and end in AfterTrophyChange,
 * which rebinds the rows and raises isChanged; Update and CloseRaid turn that flag into a sync.
 * The managers may be absent, and a step then uses a fallback or is skipped.
 */
#include "game/ui/raid/UIPopupRaid.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRaid.h"
#include "game/outgame/OutgameShop.h"
#include "game/outgame/PageOpenController.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/raid/ListItemTrophy.h"

namespace game {

namespace {

constexpr const char* kSyncOrigin = "UIPopupRaid";
constexpr float kChatPollSeconds = 0.5f;
constexpr float kLocalSaveSeconds = 1;

// Slots 3 to 7: the tier letter shown on the lock and the best class number that opens the slot.
constexpr UIPopupRaid::SlotTier kTiers[] = {{"A", 10}, {"S", 13}, {"R", 16}, {"U", 19}, {"Y", 25}};
// Slot 3 reads kTiers[0] and slot 7 reads kTiers[4]. This number plus the table's five entries
// must equal kSlotCount, or TierOfSlot would index past the table's end.
constexpr int kFirstTieredSlot = 3;

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Alert(const std::string& key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized(key);
}

// Without a live manager the answer is 0, which callers treat as no free entry left, so the
// buttons then show the ticket price.
int32_t DailyLimitLeft() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? live->Raid().DailyLimitLeft : 0;
}

// Guards against remote lists that are shorter than expected; the fallback should be the value
// that means no effect for that list.
float Entry(const std::vector<float>& list, size_t index, float fallback) {
    return index < list.size() ? list[index] : fallback;
}

} // namespace

int32_t UIPopupRaid::TicketCost(int32_t dailyLimitLeft) {
    if (dailyLimitLeft >= 1) return 0;
    // With 0 left the cost is 50, with -1 it is (1 + 1) * 50 = 100. The sum is done in 64 bits
    // because a very negative count would overflow 32, and the result is capped at INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>((1 - int64_t{dailyLimitLeft}) * kTicketsPerEntry, INT32_MAX));
}

std::string UIPopupRaid::ResetTimeText(std::chrono::seconds offsetFromUtc) {
    using namespace std::chrono;
    seconds off = offsetFromUtc;
    // UTC midnight read on a local clock equals the offset itself: UTC+9 gives 09:00:00. West of
    // UTC it falls on the evening before, so UTC-5 becomes 24 - 5 = 19:00:00.
    if (off < seconds::zero()) off += hours(24);
    if (duration_cast<hours>(off).count() < 0) off = hours(24) - off;
    const int64_t total = off.count();
    const int64_t days = total / 86400, h = total % 86400 / 3600, m = total % 3600 / 60, s = total % 60;
    const std::string clock = Format("{0:00}:{1:00}:{2:00}", h, m, s);
    return days != 0 ? Format("{0}.", days) + clock : clock;
}

const UIPopupRaid::SlotTier* UIPopupRaid::TierOfSlot(int slot) {
    if (slot < kFirstTieredSlot || slot >= kSlotCount) return nullptr;
    return &kTiers[slot - kFirstTieredSlot];
}

int32_t UIPopupRaid::BestClassNumber(const InventoryModel& inventory) {
    const auto best = inventory.BestClass();
    // An id of six characters or fewer has no digits after the prefix. Returning 0 here, as for
    // digits that fail to parse, keeps slots 3 to 7 locked, since the lowest tier asks for 10.
    if (!best || best->Id.size() <= 6) return 0;
    return ParseInt32(std::string_view(best->Id).substr(6)).value_or(0);
}

// ---- opening and the entry texts ----------------------------------------------------------------------

void UIPopupRaid::Open() {
    SetLabel(smallChatTextArea, "");
    SetLabel(largeChatTextArea, "");
    // Forgetting the last log makes the next poll write the text areas again if the channel has
    // any text, even when nothing new was said since the lobby was last open.
    previousChatLog.clear();
    const RaidManager* room = RaidManager::Instance();
    if (floorInput) floorInput->SetTextWithoutNotify(std::to_string(room ? room->CurrentRaidFloorCache() : 1));
    Show(smallChatLog, true);
    Show(largeChatLog, false);
    UrlList::ShowWhereLinked(chanceInfoLinkButton.get(), UrlList::ProbabilityType::RaidRewardProbability);
    Refresh();
    RefreshTrophyInitial();
    UIPopup::Open();
}

void UIPopupRaid::Refresh() {
    if (joinButton) joinButton->SetInteractable(true);
    if (createButton) createButton->SetInteractable(true);
    const int32_t left = DailyLimitLeft();
    // Zero and negative counts both take the ticket branch, where the label shows a price instead
    // of the number of entries left.
    if (left >= 1) {
        SetLabel(leftJoinCountText, Format(UiText("button_raid_join"), left));
        SetLabel(leftCreateCountText, Format(UiText("button_raid_create"), left));
    } else {
        SetLabel(leftJoinCountText, Format(UiText("button_raid_join_ticket"), TicketCost(left)));
        SetLabel(leftCreateCountText, Format(UiText("button_raid_create_ticket"), TicketCost(left)));
    }
    SetLabel(leftTimeInfoText, Format(UiText("desc_raid_reset"), ResetTimeText(Timer::LocalOffset(Timer::NowLocal()))));
    const ChatManager* chat = ChatManager::Instance();
    SetLabel(smallChatTextArea, chat ? chat->ChatLogSub : "");
    SetLabel(largeChatTextArea, chat ? chat->ChatLogSub : "");
}

// ---- per frame: the chat poll, the local save and the paced sync -------------------------------------

void UIPopupRaid::Update() {
    const float dt = engine::Time::deltaTime();
    const bool active = gameObject().activeInHierarchy();
    passed += dt;
    // The timer keeps adding up while the lobby is hidden and is reset only by a poll, so the
    // first visible frame after half a second or more polls at once.
    if (passed >= kChatPollSeconds && active) {
        RefreshChatText();
        passed = 0;
    }
    OutgameController* controller = OutgameController::Instance();
    passedLocalCacheForceSave += dt;
    if (passedLocalCacheForceSave >= kLocalSaveSeconds && active) {
        // Runs every second whether or not a trophy changed; the flag is only passed along and
        // stays set, because clearing it here would cancel the pending sync below.
        if (controller) controller->SaveLocalCache(isChanged);
        passedLocalCacheForceSave = 0;
    }
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const double now = engine::Time::realtimeSinceStartup();
    // Unlike the two steps above, this one does not ask whether the lobby is active. With a period
    // of 15, a sync at second 100 makes a change at 105 wait until just past 115, and further
    // changes in between join the same sync. Without a controller the flag stays up for a later
    // frame.
    if (isChanged && controller && now > lastCheck + (setting ? setting->AutoSyncPeriod : 15)) {
        controller->SyncPlayerData(true, kSyncOrigin);
        isChanged = false;
        lastCheck = now;
    }
}

void UIPopupRaid::RefreshChatText() {
    const ChatManager* chat = ChatManager::Instance();
    // Comparing with the last shown log avoids setting both labels twice a second when nothing was
    // said.
    if (!chat || chat->ChatLogSub == previousChatLog) return;
    SetLabel(smallChatTextArea, chat->ChatLogSub);
    SetLabel(largeChatTextArea, chat->ChatLogSub);
    previousChatLog = chat->ChatLogSub;
}

void UIPopupRaid::OnOpenLargeChatButtonClicked() {
    Show(smallChatLog, false);
    Show(largeChatLog, true);
}

void UIPopupRaid::OnCloseLargeChatButtonClicked() {
    Show(largeChatLog, false);
    Show(smallChatLog, true);
}

void UIPopupRaid::OnSendButtonClicked() { UIPopupChat::Send(chatInput.get(), &ChatManager::SendChatTextMessageToSub); }

// ---- join and open -----------------------------------------------------------------------------------

bool UIPopupRaid::OpenTicketPurchaseIfShort() {
    const int32_t left = DailyLimitLeft();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Having exactly the price is enough: with 0 left, 50 tickets pass, but with -1 left the price
    // is 100 and the same 50 open the dialog. A missing inventory counts as too few tickets.
    if (left > 0 || (inventory && inventory->TicketRaid >= TicketCost(left))) return false;
    OutgameShop::ShowRaidTicketPurchasePopup();
    return true;
}

void UIPopupRaid::OnJoinRaidButtonClicked() {
    // The double-click guard comes first, so a quick second tap can neither open the ticket dialog
    // again nor send another join.
    if (UIViewMain::BlockIfWithin500(lastRaidJoinClickTimeStampMilliseconds)) return;
    if (OpenTicketPurchaseIfShort()) return;
    const std::string raidId = raidIdInput ? raidIdInput->text() : std::string();
    // A missing input field yields an empty id, which ends in the same alert as an id of the wrong
    // length.
    if (engine::utf8::Length(raidId) != 4) return Alert("message_raid_not_open");
    if (OutgameControllerRaid* raid = OutgameControllerRaid::Instance()) raid->JoinRaid(raidId);
}

void UIPopupRaid::OnCreateRaidButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastRaidCreatClickTimeStampMilliseconds)) return;
    if (OpenTicketPurchaseIfShort()) return;
    const auto typed = ParseInt32(floorInput ? floorInput->text() : std::string());
    // Empty, non-numeric, zero or negative input ends here without a message, and the typed text
    // stays in the field.
    if (!typed || *typed <= 0) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Typing 500 with a RaidMaxFloor of 300 asks for floor 300, and the field is rewritten so the
    // player sees the floor really requested. Without settings the typed floor goes out uncapped.
    const int32_t floor = setting ? std::min(*typed, setting->RaidMaxFloor) : *typed;
    if (floorInput) floorInput->SetTextWithoutNotify(std::to_string(floor));
    if (OutgameControllerRaid* raid = OutgameControllerRaid::Instance()) raid->CreateRaid(floor);
}

// Both figures are shown as percentages: a multiplier of 1.5 reads as a bonus of 50, a payback
// rate of 0.25 as 25.
void UIPopupRaid::OnInfoButtonClicked() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    OutgameController* controller = OutgameController::Instance();
    if (!setting || !controller) return;
    // the second entries are a room of two; short remote lists read as no bonus
    const float bonus = (Entry(setting->RaidRewardMultipler, 1, 1) - 1) * 100;
    const float payback = Entry(setting->RaidTicketPaybackRate, 1, 0) * 100;
    controller->ShowGenericInfo(Format(UiText("message_raid_info"), bonus, payback));
}

void UIPopupRaid::OnChanceInfoLinkButtonClicked() {
    // Asks for the same link type that Open used to decide whether the button shows, so the two
    // must be changed together.
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::RaidRewardProbability))
        PageOpenController::OpenPage(*url);
    else
        Debug::LogWarning("UIPopupRaid: no raid reward probability page for the language");
}

// ---- closing -----------------------------------------------------------------------------------------

void UIPopupRaid::Close() { CloseRaid(true); }

void UIPopupRaid::CloseWithOutShowRightTopContent() { CloseRaid(false); }

void UIPopupRaid::CloseRaid(bool showRightTop) {
    // Has to stay ahead of everything else: a refused close must not sync, leave the room or touch
    // the main screen.
    if (!CanClose()) return;
    UIPopup::Close();
    OutgameController* controller = OutgameController::Instance();
    if (isChanged && controller) controller->SyncPlayerData(false, kSyncOrigin);
    // Cleared so that Update does not send the same changes again after the closing sync.
    isChanged = false;
    if (OutgameControllerRaid* raid = OutgameControllerRaid::Instance()) raid->LeaveRaid();
    UIViewMain* view = UIViewMain::Instance();
    if (!view) return;
    view->Refresh();
    if (!showRightTop) return;
    view->SetRaidTicketAmountInfoActive(false);
    view->ShowRightTopContent();
}

// ---- the trophy list and slots -----------------------------------------------------------------------

void UIPopupRaid::BindTrophyRow(ListItemTrophy& row, const std::string& id, bool isUpgradeEffect) {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const TrophyModel* owned = nullptr;
    if (inventory)
        for (const auto& trophy : inventory->TrophyList)
            if (trophy && trophy->Id == id) owned = trophy.get();
    if (owned)
        row.UpdateEntity(isSellMode, id, owned->Level, owned->Count, owned->TrophySellReward(), true,
                         inventory->IsEquipTrophy(id), isUpgradeEffect);
    else
        row.UpdateEntity(isSellMode, id, 1, 0, 0, false, false, false);
}

void UIPopupRaid::RefreshTrophyInitial() {
    engine::ui::RectTransform* parent = trophyParentTransform.get();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (parent) {
        // The rows are collected first because destroying an object may alter the child list being
        // walked.
        std::vector<engine::SceneObject*> rows;
        for (const auto& child : parent->gameObject().children())
            if (child && !child->IsDestroyed()) rows.push_back(child.get());
        for (engine::SceneObject* row : rows) engine::Destroy(*row);
        // Calling an empty std::function throws, hence the check on the template. If it or the
        // balance data is missing, the old rows are gone and the list stays empty.
        if (balance && trophyRowTemplate)
            for (const auto& info : balance->TrophyInfoList)
                if (info) BindTrophyRow(trophyRowTemplate(parent->gameObject()), info->Id, false);
    }
    RefreshSellLabel();
    RefreshTrophySlot();
}

// Rebinds the existing rows in place, keeping their objects and order, and so cannot add rows for
// new ids; RefreshTrophyInitial does that. The effect flag goes to every row, though BindTrophyRow
// drops it for trophies not owned.
void UIPopupRaid::RefreshTrophyNonDestuctive(bool isUpgradeSuccess) {
    if (engine::ui::RectTransform* parent = trophyParentTransform.get())
        for (const auto& child : parent->gameObject().children())
            if (auto* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<ListItemTrophy>())
                BindTrophyRow(*row, row->TrophyId(), isUpgradeSuccess);
    RefreshSellLabel();
    RefreshTrophySlot();
}

// The label names the mode a tap leads to, not the current one.
void UIPopupRaid::RefreshSellLabel() { SetLabel(sellText, UiText(isSellMode ? "button_trophy_manage" : "button_trophy_sell")); }

void UIPopupRaid::OnTrophySellButtonClicked() {
    isSellMode = !isSellMode;
    RefreshTrophyNonDestuctive(false);
}

void UIPopupRaid::RefreshTrophySlot() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return;
    const int32_t bestClass = BestClassNumber(*inventory);
    int slot = 0;
    // Equipped trophies fill the slots from 0 without gaps: a null entry is skipped without using
    // up a slot. Tier locks are not consulted here, only for the slots left over.
    for (const auto& trophy : inventory->SelectedTrophyList) {
        if (slot >= kSlotCount || slot >= static_cast<int>(trophySlotList.size())) break;
        if (!trophy) continue;
        if (ListItemTrophySlot* row = trophySlotList[static_cast<size_t>(slot)].get()) row->UpdateEntity(false, "", true, trophy->Id);
        ++slot;
    }
    // Continues at the first unfilled slot. With two trophies and best class 13, slots 2, 3 and 4
    // show as empty and open, while 5, 6 and 7 are locked with R, U and Y.
    for (; slot < kSlotCount && slot < static_cast<int>(trophySlotList.size()); ++slot) {
        ListItemTrophySlot* row = trophySlotList[static_cast<size_t>(slot)].get();
        if (!row) continue;
        const SlotTier* tier = TierOfSlot(slot);
        const bool locked = tier && bestClass < tier->bestClassNumber;
        row->UpdateEntity(locked, locked ? tier->letter : "", false, "");
    }
}

void UIPopupRaid::AfterTrophyChange(bool isUpgradeEffect) {
    RefreshTrophyNonDestuctive(isUpgradeEffect);
    // Raised after any attempted change, even a level-up that reported false; the next due sync in
    // Update or the closing one picks it up.
    isChanged = true;
}

void UIPopupRaid::AddTrophyToSlot(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    // Sell mode blocks equipping and removing, so a tap on a row there cannot alter the slots.
    if (isSellMode || !controller) return;
    controller->AddTrophyToSlot(id);
    AfterTrophyChange(false);
}

void UIPopupRaid::RemoveTrophyFromSlot(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (isSellMode || !controller) return;
    controller->RemoveTrophyFromSlot(id);
    AfterTrophyChange(false);
}

void UIPopupRaid::HeartLevelUp(const std::string& id) {
    // The level-up runs while the argument is evaluated, so the rows are rebound from the
    // inventory as it stands afterwards, and its result decides whether they play the effect.
    if (OutgameController* controller = OutgameController::Instance()) AfterTrophyChange(controller->HeartLevelUpTrophy(id));
}

void UIPopupRaid::TrophyLevelUp(const std::string& id) {
    if (OutgameController* controller = OutgameController::Instance()) AfterTrophyChange(controller->TrophyLevelUpTrophy(id));
}

void UIPopupRaid::TrophySell(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    controller->SellTrophy(id);
    AfterTrophyChange(true);
}

void UIPopupRaid::TrophySellAll(const std::string& id) {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return;
    controller->SellAllTrophy(id);
    AfterTrophyChange(true);
}

} // namespace game
