/*
 * Turns a fixed list of currency types into table rows and shows them in the popup. The
 * constructor derives each row's text keys from its position in kCurrencies, and Open makes one
 * list item per entry under the list parent. The base open and the scroll to the top follow once
 * the rows exist.
 */
#include "game/ui/popup/UIPopupCurrency.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/popup/UIPopupGenericInfo.h"
#include "game/ui/shop/ListItemCurrency.h"

namespace game {

namespace {

// Row n of the table: "Currency_nn" and its type; the acquisition and usage keys follow the row number.
constexpr GameItemType kCurrencies[] = {
    GameItemType::GOLD,
    GameItemType::GEM,
    GameItemType::VIP,
    GameItemType::LATENT_ABILITY_STONE,
    GameItemType::ENHANCE_STONE,
    GameItemType::FEATHER,
    GameItemType::GUILD_TOKEN,
    GameItemType::HEART,
    GameItemType::RAID_TICKET,
    GameItemType::RUNEDUST,
    GameItemType::ENCHANT_SCROLL_WEAPON,
    GameItemType::ENCHANT_SCROLL_CLASS,
    GameItemType::ENCHANT_SCROLL_MERCENARY,
    GameItemType::KEY_OF_ANGEL,
    GameItemType::SKY_STONE,
    GameItemType::KEY_OF_URIEL,
    GameItemType::SKY_EMBER,
    GameItemType::ECHO_STONE,
};

} // namespace

UIPopupCurrency::UIPopupCurrency() {
    int row = 0;
    for (GameItemType type : kCurrencies) {
        // Counted up before use, so the keys start at 01: GOLD gets "Currency_01" and the
        // eighteenth entry, ECHO_STONE, "Currency_18". A type inserted in the middle of
        // kCurrencies shifts the keys of all types after it.
        ++row;
        currencyDatas.push_back({Format("Currency_{0:00}", row), Format("Acquisition_method_{0:00}", row),
                                 Format("Usage_location_{0:00}", row), type});
    }
}

void UIPopupCurrency::Open() {
    engine::ui::RectTransform* parent = listParentTransform.get();
    if (!parent) {
        Debug::LogError("UIPopupCurrency: no list parent for the currency rows");
    } else {
        for (ListItemCurrency* old : parent->gameObject().GetComponentsInChildren<ListItemCurrency>(true))
            engine::Destroy(old->gameObject());
        for (const CurrencyData& data : currencyDatas) {
            engine::SceneObject* row = engine::Resources::Instantiate(listItemCurrencyPrefab, &parent->gameObject());
            ListItemCurrency* item = row ? row->GetComponent<ListItemCurrency>() : nullptr;
            if (!item) {
                Debug::LogError("UIPopupCurrency: the row template \"" + listItemCurrencyPrefab + "\" has no currency row");
                if (row) engine::Destroy(*row);
                // The same template serves all rows, so the remaining ones would fail alike; the
                // popup still opens.
                break;
            }
            // Only a row that did not end up under the list parent is moved there.
            if (row->parent() != &parent->gameObject()) row->SetParent(&parent->gameObject(), false);
            item->UpdateEntity(data);
        }
    }
    UIPopup::Open();
    FocusItems();
}

void UIPopupCurrency::FocusItems() { StartCoroutine(FocusListToTop(listParentTransform)); }

} // namespace game
