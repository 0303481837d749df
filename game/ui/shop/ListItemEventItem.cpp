/*
 * Shows one event offer and carries its exchange from the click to the answer. UpdateEntity copies
 * the offer and its event id into the row, and the later steps read only these copies, so it has
 * to run before the button is used. A click asks with QuestionText, the OK runs purchargEventItem,
 * and the event controller's callback shows the ToastText thanks and refreshes the shop. Both
 * texts are chosen by the kind of the offer's first reward.
 */
#include "game/ui/shop/ListItemEventItem.h"

#include <algorithm>
#include <cctype>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/GameEventController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/shop/UIPopupShop.h"

namespace game {

namespace {

// An empty string counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative values, which bytes of UTF-8 text can
// give as plain char.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isspace(ch); });
}

// Pads to two digits, so 7 becomes "07" and 12 stays "12"; the costume and wing name keys are
// built with this form.
std::string TwoDigits(int32_t number) { return Format("{0:D2}", number); }

// Turns an enum name into the ending of a text key, for instance SKY_STONE into sky_stone.
// Renaming an enumerator therefore changes the keys that are looked up.
std::string LowerName(GameItemType type) {
    std::string name = EnumName(type);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

} // namespace

void ListItemEventItem::UpdateEntity(const EventItemsModel& eventItem, Event_ID eventID,
                                     const std::optional<engine::ui::Sprite>& tokenIcon) {
    _eventItemsModel = eventItem;
    _eventID = eventID;
    // A picture that fails to load leaves the image's current sprite in place.
    if (engine::ui::Image* image = _itemImg.get())
        if (auto sprite = engine::ui::Sprites::Load(eventItem.image)) image->sprite = sprite;
    if (Blank(eventItem.subText)) {
        if (engine::SceneObject* back = _amountBackground.get()) back->SetActive(false);
    } else {
        // The count is formatted first and goes into the translated pattern as finished text, so
        // 1500 arrives there with its digits already grouped.
        SetLabel(_amountText, Format(UiText(eventItem.subText), Format("{0:N0}", eventItem.ItemDatas[0].Count)));
    }
    if (engine::ui::Image* icon = _tokenIcon.get(); icon && tokenIcon) icon->sprite = tokenIcon;
    SetLabel(_priceText, Format("{0:N0}", eventItem.event_Cost.Value));
    SetLabel(_info, UiText(eventItem.mainText));
}

void ListItemEventItem::RefreshAlpha(bool isPurchasable) {
    const float alpha = isPurchasable ? 1.0f : 0.5f;
    if (engine::ui::Text* price = _priceText.get()) price->SetAlpha(alpha);
    if (engine::ui::Image* icon = _tokenIcon.get()) icon->SetAlpha(alpha);
    if (engine::ui::Button* button = _purchaseButton.get()) button->SetInteractable(isPurchasable);
}

// Countable rewards use one text key per kind plus the count: 30 ECHO_STONE asks with
// "event_popup_trade_echo_stone" and 30. Costumes, wings and scrolls share one question that takes
// the item's name instead. A kind added to the first group also needs its own text entry.
std::string ListItemEventItem::QuestionText(const ItemData& reward) {
    switch (reward.ItemType) {
    case GameItemType::GEM:
    case GameItemType::FEATHER:
    case GameItemType::ENHANCE_STONE:
    case GameItemType::LATENT_ABILITY_STONE:
    case GameItemType::SKY_STONE:
    case GameItemType::SKY_EMBER:
    case GameItemType::ECHO_STONE: return Format(UiText("event_popup_trade_" + LowerName(reward.ItemType)), reward.Count);
    case GameItemType::COSTUME_WEAPON:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "Costume_Weapon_" + TwoDigits(reward.Id)));
    case GameItemType::COSTUME_BODY:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "Costume_Body_" + TwoDigits(reward.Id)));
    case GameItemType::WING:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "wing_name_" + TwoDigits(reward.Id)));
    case GameItemType::ENCHANT_SCROLL_WEAPON:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "scroll_enchant_weapon_scrolltoast"));
    case GameItemType::ENCHANT_SCROLL_CLASS:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "scroll_enchant_class_scrolltoast"));
    case GameItemType::ENCHANT_SCROLL_MERCENARY:
        return Format(UiText("message_confirm_purchase"), TableText(LanguageDataType::ENTITY, "scroll_enchant_mercenary_scrolltoast"));
    default: return {};
    }
}

// Costumes, wings and scrolls fall to the default although QuestionText names them; the empty
// result makes the purchase callback skip the toast.
std::string ListItemEventItem::ToastText(const ItemData& reward) {
    switch (reward.ItemType) {
    case GameItemType::GEM: return Format(UiText("message_thank_you_with_rewards"), reward.Count);
    case GameItemType::FEATHER:
    case GameItemType::ENHANCE_STONE:
    case GameItemType::LATENT_ABILITY_STONE:
    case GameItemType::SKY_STONE:
    case GameItemType::SKY_EMBER:
    case GameItemType::ECHO_STONE:
        return Format(UiText("message_event_with_rewards_" + LowerName(reward.ItemType)), reward.Count);
    default: return {};
    }
}

void ListItemEventItem::OnPurchaseButtonClicked() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The alert can outlast this row, so the callback holds a Ref and resolves it when OK is
    // pressed; if the row is gone, nothing is bought.
    engine::Ref<ListItemEventItem> self(*this);
    ui->ShowAlert(
        QuestionText(_eventItemsModel.ItemDatas[0]),
        [self] {
            if (ListItemEventItem* row = self.get()) row->purchargEventItem();
        },
        [] {});
}

void ListItemEventItem::purchargEventItem() {
    GameEventController* events = GameEventController::Instance();
    if (!events) return;
    // Built before the request and captured by value, so the answer needs nothing from the row,
    // which may have been given another offer or removed by then.
    const std::string toast = ToastText(_eventItemsModel.ItemDatas[0]);
    // the toast says the reward came: it waits for the backend's answer, and a refusal shows none
    events->PuchargeEventItem(
        _eventID, {_eventItemsModel.idx - 1}, true,
        [toast](bool ok) {
            if (OutgameController* controller = OutgameController::Instance(); ok && controller && !toast.empty())
                controller->ShowToast(toast, true);
            // a refusal too: it may have brought the backend's count of the tokens
            UIPopupShop* shop = OutgameShop::uiPopupShop.get();
            // The shop may have been closed while the request was running, so only an existing,
            // visible one is refreshed.
            if (shop && shop->gameObject().activeInHierarchy()) shop->Refresh();
        },
        true, 2.0f);
}

} // namespace game
