#include "engine/ui/Sprite.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::ui {

namespace {
struct Registry {
    std::set<std::string, std::less<>> names;
    std::map<std::string, SpriteAtlas, std::less<>> atlases;
    std::set<std::string, std::less<>> reported;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::string> spriteNames)
    : name_(std::move(name)), names_(std::move(spriteNames)) {
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

bool SpriteAtlas::Has(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    if (Has(name)) return Sprite{std::string(name)};
    Sprites::ReportMissing("atlas " + name_, name);
    return std::nullopt;
}

bool Sprites::Register(std::string_view path) {
    if (!Resources::IsSafeRelativePath(path)) {
        Log::Write(LogType::Error, "Sprites: refused the unsafe name \"" + std::string(path) + "\"");
        return false;
    }
    registry().names.emplace(path);
    return true;
}

const SpriteAtlas& Sprites::RegisterAtlas(SpriteAtlas atlas) {
    auto& atlases = registry().atlases;
    std::string key = atlas.name();
    atlases.insert_or_assign(key, std::move(atlas));
    return atlases.find(key)->second;
}

const SpriteAtlas* Sprites::FindAtlas(std::string_view name) {
    auto it = registry().atlases.find(name);
    return it == registry().atlases.end() ? nullptr : &it->second;
}

bool Sprites::IsKnown(std::string_view path) {
    if (!Resources::IsSafeRelativePath(path)) return false;
    if (registry().names.contains(path)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::Root() / (std::string(path) + ".png"), ec);
}

std::optional<Sprite> Sprites::Load(std::string_view path) {
    if (!Resources::IsSafeRelativePath(path)) {
        Log::Write(LogType::Error, "Sprites: refused the unsafe name \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    if (IsKnown(path)) return Sprite{std::string(path)};
    ReportMissing("resources", path);
    return std::nullopt;
}

bool Sprites::ReportMissing(std::string_view where, std::string_view name) {
    std::string key = std::string(where) + "\n" + std::string(name);
    if (!registry().reported.insert(key).second) return false;
    Log::Write(LogType::Warning, "Missing sprite \"" + std::string(name) + "\" in " + std::string(where));
    return true;
}

void Sprites::Clear() {
    registry().names.clear();
    registry().atlases.clear();
    registry().reported.clear();
}

} // namespace engine::ui
