// The raid lobby: the day's free entries (past them an entry costs raid tickets, bought in the ticket
// dialog), opening a room at a floor or joining one by its 4-character number, the raid chat channel,
// and the trophy collection with its eight slots. Trophy changes are the device's: the lobby saves the
// local cache every second, syncs at most once per AutoSyncPeriod while changes wait, and on closing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class InventoryModel;
class ListItemTrophy;
class ListItemTrophySlot;

class UIPopupRaid : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    bool isSellMode = false;
    /// Trophy changes not yet synced.
    bool isChanged = false;
    Ref<engine::ui::RectTransform> trophyParentTransform;
    /// Makes one trophy row under the list (the row template).
    std::function<ListItemTrophy&(engine::SceneObject& parent)> trophyRowTemplate;
    /// The eight slot rows, in slot order.
    std::vector<Ref<ListItemTrophySlot>> trophySlotList;
    Ref<engine::ui::Text> sellText;
    Ref<engine::SceneObject> smallChatLog, largeChatLog;
    Ref<engine::ui::Text> smallChatTextArea, largeChatTextArea;
    Ref<engine::ui::InputField> chatInput;
    std::string previousChatLog;
    Ref<engine::ui::Text> leftJoinCountText, leftCreateCountText, leftTimeInfoText;
    Ref<engine::ui::Button> joinButton, createButton;
    Ref<engine::ui::InputField> raidIdInput, floorInput;
    /// Device-clock milliseconds of the last accepted join and open clicks.
    double lastRaidJoinClickTimeStampMilliseconds = 0, lastRaidCreatClickTimeStampMilliseconds = 0;
    /// Seconds since the last chat poll and since the last local save.
    float passed = 0, passedLocalCacheForceSave = 0;
    /// Real seconds since start at the last timed sync; the lowest value, so the first change syncs at once.
    double lastCheck = std::numeric_limits<double>::lowest();

    static constexpr int kSlotCount = 8;
    static constexpr int32_t kTicketsPerEntry = 50;

    /// Raid tickets the next entry takes: none while free entries are left, else 50 per entry past them.
    static int32_t TicketCost(int32_t dailyLimitLeft);
    /// The local clock time of the daily reset at UTC midnight, from the device's offset, as "hh:mm:ss".
    static std::string ResetTimeText(std::chrono::seconds offsetFromUtc);
    /// The class number a slot (3 to 7) needs and its tier letter; slots 0 to 2 need none.
    struct SlotTier {
        const char* letter;
        int32_t bestClassNumber;
    };
    static const SlotTier* TierOfSlot(int slot);
    /// The number after the six-character prefix of the best class's id; 0 without one.
    static int32_t BestClassNumber(const InventoryModel& inventory);

    /// Clears the chat, shows the last room's floor, refreshes and rebuilds the trophy rows, then opens.
    void Open() override;
    void Refresh() override;
    void Close() override;
    /// Closing under the shop: as Close, but the main screen's right-top content stays hidden.
    void CloseWithOutShowRightTopContent();

    void RefreshChatText();
    void OnOpenLargeChatButtonClicked();
    void OnCloseLargeChatButtonClicked();
    void OnSendButtonClicked();
    void OnJoinRaidButtonClicked();
    void OnCreateRaidButtonClicked();
    void OnInfoButtonClicked();
    /// Shown only where the edition has the raid reward odds page.
    Ref<engine::SceneObject> chanceInfoLinkButton;
    void OnChanceInfoLinkButtonClicked();

    // --- trophies
    void RefreshTrophyInitial();
    void RefreshTrophyNonDestuctive(bool isUpgradeSuccess);
    void RefreshTrophySlot();
    void OnTrophySellButtonClicked();
    void AddTrophyToSlot(const std::string& id);
    void RemoveTrophyFromSlot(const std::string& id);
    void HeartLevelUp(const std::string& id);
    void TrophyLevelUp(const std::string& id);
    void TrophySell(const std::string& id);
    void TrophySellAll(const std::string& id);

protected:
    void Update() override;

private:
    /// With no free entry left and too few tickets: the ticket dialog opens instead; true then.
    bool OpenTicketPurchaseIfShort();
    void CloseRaid(bool showRightTop);
    void BindTrophyRow(ListItemTrophy& row, const std::string& id, bool isUpgradeEffect);
    void RefreshSellLabel();
    void AfterTrophyChange(bool isUpgradeEffect);
};

} // namespace game
