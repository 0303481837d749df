/*
 * Holds the known sprite names, number kinds and atlases in one registry, and answers lookups with
 * a Sprite that carries just the name. Sprites::Load and SpriteAtlas::GetSprite both accept
 * numbered names of a registered kind, and both send failed lookups through ReportMissing, which
 * remembers what it has logged. The registry has no lock, so calls from several threads need
 * outside ordering.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::ui {

namespace {
struct Registry {
    // std::less<> lets these containers be searched with a string_view without building a string
    // first.
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> kinds;
    std::map<std::string, SpriteAtlas, std::less<>> atlases;
    std::set<std::string, std::less<>> reported;
};
Registry& registry() {
    // Built on first use, so registration also works from the initialisers of other static
    // objects.
    static Registry r;
    return r;
}
} // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::string> spriteNames)
    : name_(std::move(name)), names_(std::move(spriteNames)) {
    // Has uses a binary search, which needs the names sorted; dropping duplicates makes
    // spriteCount count distinct names.
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

bool SpriteAtlas::Has(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }

std::optional<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    // a numbered sprite of a known kind is drawn as the kind's placeholder in any atlas
    if (Has(name) || !Sprites::KindOf(name).empty()) return Sprite{std::string(name)};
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
    // The key is copied out first, because the atlas is moved from on the next line and its name
    // is still needed for the lookup.
    std::string key = atlas.name();
    atlases.insert_or_assign(key, std::move(atlas));
    // Map entries stay where they are as others are added, so the reference lasts until Clear.
    // Registering the same name again assigns into the same entry, and earlier holders then see
    // the new atlas.
    return atlases.find(key)->second;
}

const SpriteAtlas* Sprites::FindAtlas(std::string_view name) {
    auto it = registry().atlases.find(name);
    return it == registry().atlases.end() ? nullptr : &it->second;
}

bool Sprites::RegisterKind(std::string_view stem) {
    if (!Resources::IsSafeRelativePath(stem)) {
        Log::Write(LogType::Error, "Sprites: refused the unsafe kind \"" + std::string(stem) + "\"");
        return false;
    }
    registry().kinds.emplace(stem);
    return true;
}

std::string Sprites::KindOf(std::string_view path) {
    // the stem is what precedes the number at the end
    size_t digits = path.size();
    while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9') --digits;
    // No number at the end, or nothing but digits, means no kind. For "Weapon_03" the scan stops
    // at 7, which leaves the stem "Weapon_".
    if (digits == path.size() || digits == 0) return {};
    const std::string_view stem = path.substr(0, digits);
    return registry().kinds.contains(stem) ? std::string(stem) : std::string();
}

std::vector<std::string> Sprites::RegisterPlaceholders(std::string_view list) {
    std::vector<std::string> refused;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // The last line may lack a newline; the list is then emptied, which ends the loop.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        // The comment is cut off before trimming, so the blanks in front of "#" go as well.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        const bool ok = line.back() == '_' ? RegisterKind(line) : Register(line);
        if (!ok) refused.emplace_back(line);
    }
    return refused;
}

bool Sprites::IsKnown(std::string_view path) {
    // Checked before the path is joined to the data folder, so a refused path never reaches the
    // disk.
    if (!Resources::IsSafeRelativePath(path)) return false;
    if (registry().names.contains(path) || !KindOf(path).empty()) return true;
    std::error_code ec;
    // The error_code form returns false on a file system error instead of throwing.
    return std::filesystem::is_regular_file(Resources::Root() / (std::string(path) + ".png"), ec);
}

std::optional<Sprite> Sprites::Load(std::string_view path) {
    if (path.empty()) return std::nullopt; // nothing named
    if (!Resources::IsSafeRelativePath(path)) {
        Log::Write(LogType::Error, "Sprites: refused the unsafe name \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    if (IsKnown(path)) return Sprite{std::string(path)};
    ReportMissing("resources", path);
    return std::nullopt;
}

bool Sprites::ReportMissing(std::string_view where, std::string_view name) {
    // The newline keeps place and name apart, so "a" with "bc" and "ab" with "c" give different
    // keys.
    std::string key = std::string(where) + "\n" + std::string(name);
    if (!registry().reported.insert(key).second) return false;
    Log::Write(LogType::Warning, "Missing sprite \"" + std::string(name) + "\" in " + std::string(where));
    return true;
}

void Sprites::Clear() {
    registry().names.clear();
    registry().kinds.clear();
    registry().atlases.clear();
    // Forgetting the reports lets the same missing sprite be logged again.
    registry().reported.clear();
}

} // namespace engine::ui
