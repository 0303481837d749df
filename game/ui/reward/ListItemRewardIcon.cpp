/*
 * Turns a reward id and a count into the state of one icon: sprite, count label, name label and
 * whether the background is visible. UpdateEntity lower-cases the id and picks a branch, and
 * SpriteOf maps the same lower-cased id to a path that SetSprite loads. Most tests look for a
 * substring, so the exact currency names have to be tried first in both methods.
 */
#include "game/ui/reward/ListItemRewardIcon.h"

#include <algorithm>
#include <cctype>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

} // namespace

// Goes through unsigned char because std::tolower is undefined for negative char values, which
// bytes of non-ASCII text can have.
std::string ListItemRewardIcon::LowerId(std::string id) {
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

std::string ListItemRewardIcon::SpriteOf(const std::string& id) const {
    static const std::pair<const char*, size_t> kCurrencies[] = {
        {"gem", 0}, {"guild_token", 2}, {"feather", 3}, {"rune_dust", 4}, {"enhancestone", 5}, {"enhance_stone", 5},
        {"latent_ability_stone", 6}, {"echo_stone", 7}};
    // Must precede the substring tests: "rune_dust" also contains "rune_", yet has to give
    // itemList[4] and not "Thumbnails/rune_dust". A list too short for the index gives an empty
    // path, which SetSprite ignores.
    for (const auto& [name, index] : kCurrencies)
        if (id == name) return index < itemList.size() ? itemList[index] : std::string();
    if (Has(id, "rune_") || Has(id, "costume_")) return "Thumbnails/" + id;
    if (Has(id, "aura_"))
        if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
            if (auto row = balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& a) { return LowerId(a.ItemId) == id; }))
                return Format("Auras/Thumbnails/Aura_{0:00}", row->Index);
    return {};
}

void ListItemRewardIcon::SetSprite(const std::string& path) {
    // art not shipped leaves the icon as it is
    if (engine::ui::Image* icon = itemIcon.get(); icon && !path.empty() && engine::ui::Sprites::IsKnown(path))
        icon->sprite = engine::ui::Sprites::Load(path);
}

void ListItemRewardIcon::UpdateEntity(const std::string& ItemId, int64_t Count) {
    const std::string id = LowerId(ItemId);
    const std::string count = std::to_string(Count);
    const std::string name = TableText(LanguageDataType::ENTITY, id);
    auto shown = [&](bool withSprite) {
        Show(itemIconBackground, true);
        if (withSprite) SetSprite(SpriteOf(id));
        SetLabel(itemCountText, count);
        // Without a table text the id is shown as it was passed in, before lower-casing.
        SetLabel(itemNameText, name.empty() || name == id ? ItemId : name);
    };
    static const char* kCurrencies[] = {"gem",          "guild_token", "feather", "rune_dust", "enhancestone",
                                        "enhance_stone", "latent_ability_stone", "echo_stone"};
    if (std::find(std::begin(kCurrencies), std::end(kCurrencies), id) != std::end(kCurrencies)) return shown(true);
    if (Has(id, "rune_") && id.size() >= 9) {
        SetLabel(itemCountText, count);
        const BalanceInfoManager* balance = BalanceInfoManager::Instance();
        if (!balance || !balance->RuneBalanceInfo.FindFirst([&](const RuneBalanceInfoModel& r) { return LowerId(r.Id) == id; })) {
            Show(itemIconBackground, false);
            return;
        }
        return shown(true);
    }
    if (Has(id, "aura_") || Has(id, "costume_")) return shown(true);
    // "relic_" has six characters, so at most three may follow it here; the longer
    // "legendary_relic_" ids need their own test.
    const bool gear = Has(id, "class_") || Has(id, "weapon_") || Has(id, "pet_") || Has(id, "mercenary_") ||
                      (Has(id, "relic_") && id.size() <= 9) || Has(id, "legendary_relic_");
    if (gear) return shown(false);
    Show(itemIconBackground, false);
    // Clears the texts so that an icon used again does not keep the previous reward's.
    SetLabel(itemCountText, "");
    SetLabel(itemNameText, "");
}

} // namespace game
