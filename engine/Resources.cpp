/*
 * Finds the data folder, reads text files below it and keeps a process-wide registry of template
 * builders. LoadText checks the name, joins it to Root() and tries its candidates through
 * readRegularFile. HasTemplate and Instantiate both resolve a path through TemplateRegistry::Find,
 * which asks the single builders first and the families second, so the two agree on what exists.
 * The root and the registry are function-local statics, made on first use and shared by all
 * callers.
 */
#include "engine/Resources.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path defaultRoot() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* env = std::getenv("HALBERD_DATA_DIR"); env && *env) return env;
#ifdef HALBERD_DATA_DIR
    return HALBERD_DATA_DIR;
#else
    return "./data";
#endif
}

std::optional<std::filesystem::path>& rootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code form does not throw. A missing name or a folder ends here without a log line,
    // so LoadText can go on to its next candidate.
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        Log::Write(LogType::Error, "Resources: cannot read " + p.string());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Write(LogType::Error, "Resources: error while reading " + p.string());
        return std::nullopt;
    }
    return text;
}

struct TemplateFamily {
    TemplateFamilyMembers members;
    TemplateFamilyBuilder builder;
};

struct TemplateRegistry {
    std::map<std::string, TemplateBuilder, std::less<>> builders;
    std::map<std::string, TemplateFamily, std::less<>> families;
    std::set<std::string, std::less<>> reportedMissing;

    // The builder of a path: its own, else that of the family with the longest folder that has it.
    TemplateBuilder Find(std::string_view path) const {
        if (auto it = builders.find(path); it != builders.end()) return it->second;
        const TemplateFamily* best = nullptr;
        std::string_view bestFolder;
        for (const auto& [folder, family] : families) {
            if (folder.size() <= bestFolder.size() || !path.starts_with(folder)) continue;
            const std::string_view id = path.substr(folder.size());
            // For "Mobs/Visuals/Rat" the folder "Mobs/" leaves the id "Visuals/Rat", which is
            // skipped for its slash, while "Mobs/Visuals/" leaves "Rat" and goes on to ask
            // members.
            if (id.empty() || id == ".." || id.find('/') != std::string_view::npos || !family.members(id))
                continue;
            best = &family;
            bestFolder = folder;
        }
        if (!best) return {};
        // The closure owns copies of the builder and the id, so it stays valid after the caller's
        // path is gone or the family is replaced.
        return [builder = best->builder, id = std::string(path.substr(bestFolder.size()))]() -> SceneObject& {
            return builder(id);
        };
    }
};

TemplateRegistry& templates() {
    static TemplateRegistry registry;
    return registry;
}

} // namespace

std::string_view TemplateRef::name() const {
    std::string_view view = path;
    const size_t slash = view.rfind('/');
    return slash == std::string_view::npos ? view : view.substr(slash + 1);
}

void Resources::SetRoot(std::filesystem::path root) { rootOverride() = std::move(root); }

const std::filesystem::path& Resources::Root() {
    // Worked out at the first call and then kept, so a later change of the environment variable
    // has no effect; SetRoot still replaces it.
    if (!rootOverride()) rootOverride() = defaultRoot();
    return *rootOverride();
}

bool Resources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Walks the parts between slashes: "a/../b" gives "a", then "..", and is refused, while "a..b"
    // is one part and passes. After the last part start becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafeRelativePath(path)) {
        Log::Write(LogType::Error, "Resources: refused unsafe path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    const std::filesystem::path base = Root() / std::filesystem::path(std::string(path));
    for (const char* ext : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = base;
        // Appended, not substituted: "Setting/v1.2" becomes "Setting/v1.2.json".
        candidate += ext;
        if (auto text = readRegularFile(candidate)) return text;
    }
    return std::nullopt;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    if (!IsSafeRelativePath(path) || !builder) {
        Log::Write(LogType::Error, "Resources: refused template \"" + path + "\"");
        return;
    }
    templates().builders[std::move(path)] = std::move(builder);
}

void Resources::RegisterTemplateFamily(std::string folder, TemplateFamilyMembers members,
                                       TemplateFamilyBuilder builder) {
    // The folder must end in "/" because Find cuts the id off right after it; a bare "Mobs" would
    // also be a prefix of "Mobster".
    if (folder.empty() || folder.back() != '/' || !IsSafeRelativePath(folder) || !members || !builder) {
        Log::Write(LogType::Error, "Resources: refused template family \"" + folder + "\"");
        return;
    }
    templates().families[std::move(folder)] = {std::move(members), std::move(builder)};
}

bool Resources::HasTemplate(std::string_view path) { return static_cast<bool>(templates().Find(path)); }

SceneObject* Resources::Instantiate(std::string_view path, SceneObject* parent) {
    auto& registry = templates();
    // A copy of the builder: building may register templates and so move the map's entries.
    TemplateBuilder builder = registry.Find(path);
    if (!builder) {
        // emplace reports true only for the first insertion, so a path asked for in every frame
        // logs once. A template registered later is still found, since the lookup comes first.
        if (registry.reportedMissing.emplace(path).second)
            Log::Write(LogType::Error, "Resources: no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    SceneObject& root = builder();
    // Passing false keeps the local position, rotation and scale the builder set, now read
    // relative to parent.
    if (parent) root.SetParent(parent, false);
    return &root;
}

void Resources::ClearTemplates() {
    templates().builders.clear();
    templates().families.clear();
    templates().reportedMissing.clear();
}

} // namespace engine
