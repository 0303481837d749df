// A compact reward icon with its count, chosen by the reward's id: the currencies by their sprite list,
// runes, auras and costumes by their thumbnails, gear with its count only, anything else hidden.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class ListItemRewardIcon : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> itemIconBackground;
    engine::Ref<engine::ui::Image> itemIcon;
    engine::Ref<engine::ui::Text> itemCountText;
    /// The reward's name under the icon, for a look without art.
    engine::Ref<engine::ui::Text> itemNameText;
    /// Sprites by index: gem 0, guild tokens 2, feathers 3, rune dust 4, enhance stones 5, latent ability
    /// stones 6, echo stones 7.
    std::vector<std::string> itemList;

    void UpdateEntity(const std::string& ItemId, int64_t Count);
    /// The id as the icon reads it: ASCII letters lower-cased.
    static std::string LowerId(std::string id);
    /// The sprite the id shows, or empty: the currencies' list entry, "Thumbnails/" + id for runes and
    /// costumes, the aura's thumbnail.
    std::string SpriteOf(const std::string& lowerId) const;

private:
    void SetSprite(const std::string& path);
};

} // namespace game
