// Resources read from the data folder by relative name ("Setting/connectInfo"), and the registry of
// templates the game instantiates by path.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

/// Builds one fresh copy of a template's object tree and returns its root.
using TemplateBuilder = std::function<SceneObject&()>;
/// Builds one member of a template family by its id (the path after the family's folder).
using TemplateFamilyBuilder = std::function<SceneObject&(std::string_view id)>;
/// Whether a family has a member of this id.
using TemplateFamilyMembers = std::function<bool(std::string_view id)>;

/// A template as scene data refers to one: by its path. Two references are the same template when
/// their paths are equal.
struct TemplateRef {
    std::string path;
    /// The last part of the path ("Effects/Hit" is "Hit"), a view into the path.
    std::string_view name() const;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

class Resources {
public:
    /// The data folder. Defaults to $HALBERD_DATA_DIR, else the build's data folder, else "./data".
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// The text of <root>/<path>, trying the exact name, then ".json", then ".txt". Unsafe paths are
    /// refused (logged); a missing file is nullopt without a log line, the caller decides.
    static std::optional<std::string> LoadText(std::string_view path);

    /// A non-empty relative name that stays inside its root: no leading "/", no backslash, no NUL and
    /// no ".." component.
    static bool IsSafeRelativePath(std::string_view path);

    /// Templates stand where prefabs would: code that builds an object tree, registered under its path.
    /// Registering a path again replaces its builder. An unsafe path is refused (logged).
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    /// A family of templates under one folder ("Mobs/Visuals/"): each path folder + id, for an id without
    /// "/" that `members` accepts, builds through `builder(id)`. The members are asked at each lookup, so
    /// a family can follow tables loaded later. A template registered by its own path wins; among
    /// families the longest folder wins. Registering a folder again replaces its family.
    static void RegisterTemplateFamily(std::string folder, TemplateFamilyMembers members,
                                       TemplateFamilyBuilder builder);
    static bool HasTemplate(std::string_view path);
    /// A new copy of the template under parent (or at the scene root). A missing or unsafe path gives
    /// null and one logged error per path.
    static SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);
    /// Tests: forget every template and the paths already reported missing.
    static void ClearTemplates();
};

} // namespace engine
