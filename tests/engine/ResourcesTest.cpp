/*
 * Checks how text files and object templates are looked up by path under a resource root. The
 * fixture moves that root to a temporary directory for one test and puts the build's data
 * directory back afterwards. Tests write small files or register factories, ask for them by path,
 * and count the errors logged on the way. That count matters as much as the returned value, since
 * it shows which refusals are reported and which stay quiet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "paths/BuildPaths.h"

namespace {

using engine::Resources;
using engine::SceneObject;

// Counts error logs from its construction to its destruction. The hook captures this, so an
// instance has to stay where it was built, and the destructor unhooks it before the counter goes
// away.
struct ErrorCount {
    int errors = 0;
    int hook = engine::Log::AddHook([this](const std::string&, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) ++errors;
    });
    ~ErrorCount() { engine::Log::RemoveHook(hook); }
};

class ResourcesTest : public testsupport::TestWorld {
protected:
    // dir is a member, so it exists before this body runs, and it is still alive when the
    // destructor moves the root away from it.
    ResourcesTest() { Resources::SetRoot(dir.path()); }
    ~ResourcesTest() override { Resources::SetRoot(buildpaths::DataDir()); }
    void Write(const std::string& name, const std::string& text) {
        // An ofstream does not create missing folders, so "Setting/a.json" needs its parent made
        // first. The temporary stream closes at the end of its statement, so the text is on disk
        // before a test reads it.
        std::filesystem::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << text;
    }
    testsupport::TempDir dir;
};

TEST_F(ResourcesTest, TextIsFoundWithOrWithoutItsExtension) {
    Write("Setting/a.json", "{}");
    Write("notes.txt", "hello");
    EXPECT_EQ(Resources::LoadText("Setting/a"), "{}");
    EXPECT_EQ(Resources::LoadText("Setting/a.json"), "{}");
    EXPECT_EQ(Resources::LoadText("notes"), "hello");
    EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    Write("inside.txt", "x");
    ErrorCount log;
    // Empty, absolute, straight up, down one and up two, a backslash, and a path that comes back
    // to the root itself.
    for (const char* path : {"", "/etc/passwd", "../inside", "a/../../inside", "a\\b", "Setting/.."}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::IsSafeRelativePath(path));
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    }
    // Six paths give six errors, not twelve: asking IsSafeRelativePath and then loading the same
    // path does not report twice.
    EXPECT_EQ(log.errors, 6);
    // Two dots at the start of a longer name are not a step up.
    EXPECT_TRUE(Resources::IsSafeRelativePath("a/..b/c"));
}

TEST_F(ResourcesTest, TemplatesBuildAFreshTreeEachTime) {
    Resources::RegisterTemplate("Prefabs/Box", []() -> SceneObject& {
        auto& root = SceneObject::Create("Box");
        SceneObject::Create("Lid", &root);
        return root;
    });
    auto& parent = SceneObject::Create("Holder");
    SceneObject* a = Resources::Instantiate("Prefabs/Box", &parent);
    SceneObject* b = Resources::Instantiate("Prefabs/Box");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_NE(a->FindChild("Lid"), nullptr);
}

TEST_F(ResourcesTest, MissingTemplateIsReportedOncePerPath) {
    ErrorCount log;
    EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
    EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
    // The second request for the same path returns null again but adds no error.
    EXPECT_EQ(log.errors, 1);
    Resources::RegisterTemplate("../Escape", []() -> SceneObject& { return SceneObject::Create("x"); });
    EXPECT_FALSE(Resources::HasTemplate("../Escape"));
    EXPECT_EQ(log.errors, 2);
}

TEST_F(ResourcesTest, AFamilyBuildsTheMembersItKnowsAndOwnPathsWin) {
    std::vector<std::string> known{"monster_01"};
    // The predicate holds known by reference, so it reads the list as it is at the moment of each
    // question.
    Resources::RegisterTemplateFamily(
        "Mobs/Visuals/", [&](std::string_view id) { return std::ranges::find(known, id) != known.end(); },
        [](std::string_view id) -> SceneObject& { return SceneObject::Create("family " + std::string(id)); });
    Resources::RegisterTemplateFamily(
        "Mobs/Visuals/Boss/", [](std::string_view) { return true; },
        [](std::string_view id) -> SceneObject& { return SceneObject::Create("boss " + std::string(id)); });
    Resources::RegisterTemplate("Mobs/Visuals/RuneMob_01",
                                []() -> SceneObject& { return SceneObject::Create("own"); });

    ErrorCount log;
    EXPECT_EQ(Resources::Instantiate("Mobs/Visuals/monster_01")->name(), "family monster_01");
    EXPECT_EQ(Resources::Instantiate("Mobs/Visuals/Boss/b1")->name(), "boss b1") << "the longest folder wins";
    EXPECT_EQ(Resources::Instantiate("Mobs/Visuals/RuneMob_01")->name(), "own");
    EXPECT_EQ(log.errors, 0);
    // An id not yet known, an empty id, a known id one folder too deep, and a known id outside the
    // family's folder.
    for (const char* path :
         {"Mobs/Visuals/monster_02", "Mobs/Visuals/", "Mobs/Visuals/x/monster_01", "Mobs/monster_01"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::HasTemplate(path));
        EXPECT_EQ(Resources::Instantiate(path), nullptr);
    }
    EXPECT_EQ(log.errors, 4);
    known.push_back("monster_02"); // a table loaded later
    // The earlier failure for this path is not remembered: the family is asked again and now knows
    // the id.
    EXPECT_TRUE(Resources::HasTemplate("Mobs/Visuals/monster_02"));
    Resources::RegisterTemplateFamily(
        "Mobs", [](std::string_view) { return true; },
        [](std::string_view) -> SceneObject& { return SceneObject::Create("x"); });
    EXPECT_EQ(log.errors, 5) << "a folder ends in a slash";
    Resources::ClearTemplates();
    EXPECT_FALSE(Resources::HasTemplate("Mobs/Visuals/monster_01"));
}

} // namespace
