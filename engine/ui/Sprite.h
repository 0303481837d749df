// Sprites as named resources. The game has no art yet: a sprite is a name that a renderer can resolve
// later. Names become known by registration (singly, as an atlas, or as a kind of numbered sprites that
// share one flat placeholder) or by an image file under the data folder; asking for an unknown name
// gives none and logs one warning per name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
};

/// A named set of sprites looked up by their short names.
class SpriteAtlas {
public:
    SpriteAtlas() = default;
    SpriteAtlas(std::string name, std::vector<std::string> spriteNames);
    const std::string& name() const { return name_; }
    size_t spriteCount() const { return names_.size(); }
    /// The sprite of that name, or none (logged once per atlas and name) when the atlas has no such sprite.
    std::optional<Sprite> GetSprite(std::string_view name) const;
    bool Has(std::string_view name) const;

private:
    std::string name_;
    std::vector<std::string> names_;
};

class Sprites {
public:
    /// Makes a sprite name known. Unsafe names (absolute, "..", backslashes) are refused and logged.
    static bool Register(std::string_view path);
    /// Makes an atlas known by name (replacing one of the same name) and returns it.
    static const SpriteAtlas& RegisterAtlas(SpriteAtlas atlas);
    static const SpriteAtlas* FindAtlas(std::string_view name);
    /// Makes a kind of sprites known: `stem` followed by a number ("Thumbnails/Weapon_" for
    /// "Thumbnails/Weapon_03"), all drawn as the kind's one placeholder. Unsafe stems are refused.
    static bool RegisterKind(std::string_view stem);
    /// The stem of the registered kind `path` belongs to; empty when it belongs to none.
    static std::string KindOf(std::string_view path);
    /// Registers each line of a placeholder list: a line ending in "_" is a kind's stem, any other a
    /// name; blank lines and lines from "#" are passed over. Returns the lines refused.
    static std::vector<std::string> RegisterPlaceholders(std::string_view list);
    /// The sprite at a resource path: known by registration or as "<path>.png" under the data folder.
    /// None when unknown (a warning once per path) or unsafe (an error); none, quietly, for no name.
    static std::optional<Sprite> Load(std::string_view path);
    static bool IsKnown(std::string_view path);
    /// Logs that a sprite is missing, once per name and place; true when this was the first report.
    static bool ReportMissing(std::string_view where, std::string_view name);
    /// Tests: forget every registered sprite and atlas and every report.
    static void Clear();
};

} // namespace engine::ui
