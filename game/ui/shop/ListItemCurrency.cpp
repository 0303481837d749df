/*
 * Fills one row of the currency table from a CurrencyData, taking the texts from the data, the
 * amount from the live inventory and the icon from the UI manager.
 */
#include "game/ui/shop/ListItemCurrency.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

void ListItemCurrency::UpdateEntity(const UIPopupCurrency::CurrencyData& currencyData) {
    SetLabel(nameText, UiText(currencyData.name));
    SetLabel(acquisitionText, UiText(currencyData.acquisitionText));
    SetLabel(locationText, UiText(currencyData.locationText));

    std::string amount;
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance(); live && live->inventory)
        amount = live->inventory->GetCurrencyString(currencyData.itemType);
    SetLabel(valueText, amount);
    // With no inventory the amount stays empty and the number is hidden; a later call that has an
    // amount shows it again.
    if (engine::ui::Text* value = valueText.get()) value->gameObject().SetActive(!amount.empty());

    if (engine::ui::Image* image = icon.get())
        if (const UIManager* ui = UIManager::Instance()) image->sprite = ui->GetSprite(currencyData.itemType);
}

} // namespace game
