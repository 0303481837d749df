// One offer of the event shop's exchange: its reward picture and amount, its price in event tokens, and a
// button that asks first, then hands the exchange to the event registry, which the backend decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
struct Sprite;
class Text;
} // namespace engine::ui

namespace game {

class ListItemEventItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _itemImg;
    engine::Ref<engine::SceneObject> _amountBackground;
    engine::Ref<engine::ui::Text> _amountText;
    engine::Ref<engine::ui::Image> _tokenIcon;
    engine::Ref<engine::ui::Text> _priceText;
    engine::Ref<engine::ui::Text> _info;
    engine::Ref<engine::ui::Button> _purchaseButton;

    const EventItemsModel& EventItem() const { return _eventItemsModel; }

    void UpdateEntity(const EventItemsModel& eventItem, Event_ID eventID, const std::optional<engine::ui::Sprite>& tokenIcon);
    /// Dims the price and the token to half when the offer cannot be taken, and locks the button.
    void RefreshAlpha(bool isPurchasable);
    /// The question naming the reward; its OK runs the exchange.
    void OnPurchaseButtonClicked();
    /// The exchange; once the backend has answered, the thanks are shown and the open shop refreshes.
    void purchargEventItem();

    /// The question asked before the exchange of a reward (empty for a kind it does not name).
    static std::string QuestionText(const ItemData& reward);
    /// The thanks shown once the exchange went through (empty for a kind it does not name).
    static std::string ToastText(const ItemData& reward);

private:
    EventItemsModel _eventItemsModel;
    Event_ID _eventID = Event_ID::None;
};

} // namespace game
