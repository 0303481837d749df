// Rows of the mail box: a player mail (its attachment's icon, count and name, the message, the time left,
// receive or delete) and a system mail (its currency or item, the message, the time left, delete).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/PostListModel.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

struct RuneBalanceInfoModel;

/// A rune's name: its rank name ("rank_name_" + rank x 3 - 2) and its type's name ("rune_gold" ...).
std::string RuneName(const RuneBalanceInfoModel& row);
/// An enchant scroll's rank text, in its rank's colour, from its row of the enchant-scroll table; empty
/// without a row.
std::string EnchantScrollRankText(const std::string& itemId);
/// The message of a mail: a UI text key (filled with the item's name where it holds "{"), or a raw text
/// whose "<s>" or "<m>" separates a sender from the message.
std::string MailMessageText(const std::string& message, const std::string& itemName, bool fillItemName);
/// The time-left label of a mail: "time_end", "time_days", "time_hours", "time_mins" or "time.end_soon".
std::string MailTimeText(int64_t remainingSeconds);

class ListItemPost : public engine::Behaviour {
public:
    /// Sprite names of the attachment kinds, by index: 0 gem, 2 guild token, 3 feather, 4 rune dust,
    /// 5 enhance stone, 6 latent ability stone, 7 VIP, 8 celestial gem, 9 sky ember, 10 echo stone.
    std::vector<std::string> itemList;
    engine::Ref<engine::SceneObject> itemIconBackground;
    engine::Ref<engine::ui::Image> itemIcon;
    engine::Ref<engine::SceneObject> emptyItemIcon;
    engine::Ref<engine::ui::Text> itemCountText;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::SceneObject> receiveButton;
    engine::Ref<engine::SceneObject> deleteButton;
    bool isInit = false;
    int32_t mailId = 0;
    PostRewardModel attachedItemInfo;
    engine::Ref<engine::ui::Text> timeText;
    double expiredTime = 0;
    double lastClickTimeStampMilliseconds = 0;

    void UpdateEntity(int32_t id, const std::string& message, double expiredTime, const PostRewardModel& attachedItem);
    void OnReceiveButtonClick();
    void OnDeleteButtonClick();
    /// The icon of an item of a numbered family: resource `sprHeader` + NN, name ENTITY `nameHeader` + NN.
    void ItemResourceSetting(const std::string& itemId, const std::string& sprHeader, const std::string& nameHeader);
    bool HasTakeableAttachment() const { return takeable_; }

protected:
    void Start() override;

private:
    engine::Routine UpdateTime();
    std::string itemName_;
    bool takeable_ = false;
};

class ListItemSystemPost : public engine::Behaviour {
public:
    /// Sprite names by index: 0 gem, 1 gold, 2 heart, 3 raid ticket.
    std::vector<std::string> itemList;
    engine::Ref<engine::SceneObject> itemIconBackground;
    engine::Ref<engine::ui::Image> itemIcon;
    engine::Ref<engine::SceneObject> currencyIconBackground;
    engine::Ref<engine::ui::Image> currencyIcon;
    engine::Ref<engine::SceneObject> emptyItemIcon;
    engine::Ref<engine::ui::Text> itemCountText;
    engine::Ref<engine::ui::Text> currencyCountText;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::SceneObject> deleteButton;
    bool isInit = false;
    int32_t mailId = 0;
    SystemPostRewardModel attachedItemInfo;
    engine::Ref<engine::ui::Text> timeText;
    double expiredTime = 0;

    void UpdateEntity(int32_t id, const std::string& message, double expiredTime, const SystemPostRewardModel& attachedItem);
    void OnDeleteButtonClick();

protected:
    void Start() override;

private:
    engine::Routine UpdateTime();
    bool hasAttachment_ = false;
};

} // namespace game
