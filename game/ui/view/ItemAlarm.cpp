/*
 * Adds up drops in a row and shows the total. The count label also serves as state: while its text
 * is empty, the next UpdateCount starts a new total instead of adding.
 */
#include "game/ui/view/ItemAlarm.h"

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"

namespace game {

namespace {

std::string NumberText(const BigInteger& n) {
    if (LanguageManager* language = LanguageManager::Instance()) return language->NumberToString(n);
    return n.ToString();
}

} // namespace

void ItemAlarm::SetSprite(const std::string& sprite) {
    spritePath = sprite;
    if (engine::ui::Image* icon = image.get()) icon->sprite = engine::ui::Sprites::Load(sprite);
}

void ItemAlarm::SetItemAlarm(const std::string& sprite, int32_t addCount, const std::string& rank) {
    SetSprite(sprite);
    UpdateCount(addCount);
    // An empty rank leaves the rank label as it was.
    if (!rank.empty())
        if (engine::ui::Text* label = rankText.get()) label->SetText(rank);
}

void ItemAlarm::SetItemAlarm(const std::string& sprite, const BigInteger& addAmount) {
    SetSprite(sprite);
    UpdateCount(addAmount);
}

// On a cleared row, adding 3 and then 2 shows 3 and then 5. This total is separate from the
// BigInteger one though both write the same label, so a row should keep to one overload until it
// is cleared.
void ItemAlarm::UpdateCount(int32_t addCount) {
    engine::ui::Text* label = countText.get();
    // an empty label means the row starts again
    if (!label || label->text.empty())
        count = addCount;
    else
        count += addCount;
    if (!label) return;
    label->SetText(itemType == GameItemType::GOLD ? "x" + NumberText(BigInteger(count)) : Format("x{0:N0}", count));
}

void ItemAlarm::UpdateCount(const BigInteger& addAmount) {
    engine::ui::Text* label = countText.get();
    if (!label || label->text.empty())
        amount = addAmount;
    else
        amount += addAmount;
    if (label) label->SetText("x" + NumberText(amount));
}

void ItemAlarm::ReFreshAlarm() {
    spritePath.clear();
    if (engine::ui::Image* icon = image.get()) icon->sprite.reset();
    // Emptying this text is what makes the next UpdateCount start over.
    if (engine::ui::Text* label = countText.get()) label->SetText("");
    if (engine::ui::Text* label = rankText.get()) label->SetText("");
    count = 0;
    amount = BigInteger(0);
}

} // namespace game
