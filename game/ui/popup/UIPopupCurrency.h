// The table of the game's eighteen currencies: the player's amount of each, how it is obtained and
// where it is used. Opened from the main screen's currency button.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/model/GameItemType.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
} // namespace engine::ui

namespace game {

class UIPopupCurrency : public UIPopup {
public:
    struct CurrencyData {
        /// UI text keys.
        std::string name;
        std::string acquisitionText;
        std::string locationText;
        GameItemType itemType = GameItemType::None;
    };

    static constexpr const char* kRowTemplate = "List Item Currency";

    /// The rows' parent inside the scroll view.
    engine::Ref<engine::ui::RectTransform> listParentTransform;
    /// The row template's resource path.
    std::string listItemCurrencyPrefab = kRowTemplate;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::vector<CurrencyData> currencyDatas;

    UIPopupCurrency();

    /// Builds the rows afresh (never adding to the last opening's rows), opens and scrolls to the top.
    void Open() override;
    void FocusItems();
};

} // namespace game
