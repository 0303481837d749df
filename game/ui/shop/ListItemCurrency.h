// One line of the currency table: the currency's icon, name and the player's amount (hidden when there
// is nothing to show), with how it is obtained and where it is used.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopupCurrency.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ListItemCurrency : public engine::Behaviour {
public:
    /// Not used by this row.
    std::vector<engine::Ref<engine::SceneObject>> itemList;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<engine::ui::Text> acquisitionText;
    engine::Ref<engine::ui::Text> locationText;
    /// Not used by this row.
    int64_t lastClickTimeStampMilliseconds = 0;

    void UpdateEntity(const UIPopupCurrency::CurrencyData& currencyData);
};

} // namespace game
