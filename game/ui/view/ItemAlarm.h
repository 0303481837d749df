// One row of the power-saving drop summary: the icon of an item type, how many have dropped ("x3", or a
// gold amount in the language's number form) and, for gear, its rank name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/GameItemType.h"
#include "game/shell/BigInteger.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ItemAlarm : public engine::Behaviour {
public:
    GameItemType itemType = GameItemType::None;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Text> rankText;
    int32_t count = 0;
    BigInteger amount;
    /// The path of the icon shown, empty when none (kept for the renderer's missing-sprite case).
    std::string spritePath;

    /// Sets the icon, adds the count and shows the rank name when there is one.
    void SetItemAlarm(const std::string& sprite, int32_t addCount, const std::string& rank);
    /// Sets the icon and adds the amount.
    void SetItemAlarm(const std::string& sprite, const BigInteger& addAmount);
    void UpdateCount(int32_t addCount);
    void UpdateCount(const BigInteger& addAmount);
    /// Empties the row: no icon, no texts, both totals 0.
    void ReFreshAlarm();

private:
    void SetSprite(const std::string& sprite);
};

} // namespace game
