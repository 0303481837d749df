/*
 * Checks three singleton bases through small types derived from them. A MonoSingleton gets its own
 * object under a persistent root, and a ChildMonoSington is a component on that root; both are
 * created on first access and join SingletonList. A Singleton is never created by access: it has
 * to be in the scene already, and Instance logs an error and gives null until it is.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/shell/MonoSingleton.h"
#include "support/TestWorld.h"

using namespace game;

namespace game {
// Singletons of the test, in the game's namespace as the real ones are.
struct TestEvents : MonoSingleton<TestEvents> {
    // Counts the resets and also serves as state that a recreated instance must not inherit.
    int resets = 0;
    void ResetData() override { ++resets; }
};
struct TestTitles : ChildMonoSington<TestTitles> {
    int inits = 0, resets = 0;
    void Init() override { ++inits; }
    void ResetData() override { ++resets; }
};
struct TestPools : Singleton<TestPools> {};
} // namespace game

namespace {

class SingletonTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        hook = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            // Only errors are kept, so other log lines cannot disturb the count in the last test.
            if (type == engine::LogType::Error) errors.push_back(text);
        });
    }
    void TearDown() override { engine::Log::RemoveHook(hook); }
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(SingletonTest, MonoSingletonCreatesOneObjectUnderThePersistentRoot) {
    TestEvents* a = TestEvents::Instance();
    TestEvents* b = TestEvents::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject().name(), "@TestEvents");
    ASSERT_NE(a->gameObject().parent(), nullptr);
    EXPECT_EQ(a->gameObject().parent()->name(), "@Singleton");
    // Two accesses must leave one entry, or a pass over the list would reset the object twice.
    EXPECT_EQ(std::count(MonoSingletonManger::SingletonList.begin(), MonoSingletonManger::SingletonList.end(), a), 1);
}

TEST_F(SingletonTest, DestroyedMonoSingletonIsRecreatedFresh) {
    TestEvents* first = TestEvents::Instance();
    first->resets = 7;
    TestEvents::DestoryInstance();
    EXPECT_FALSE(TestEvents::HasInstance());
    // The instance and its list entry are gone at once, before the Frame that follows the destroy.
    EXPECT_TRUE(MonoSingletonManger::SingletonList.empty());
    Frame();
    TestEvents* second = TestEvents::Instance();
    EXPECT_EQ(second->resets, 0);
    EXPECT_EQ(MonoSingletonManger::SingletonList.size(), 1u);
}

TEST_F(SingletonTest, ChildSingletonLivesOnTheRootAndInitsOncePerCreation) {
    TestTitles* t = TestTitles::Instance();
    TestTitles::Instance();
    EXPECT_EQ(t->inits, 1);
    EXPECT_EQ(t->gameObject().name(), "@Singleton");
    TestTitles::DestoryInstance();
    Frame();
    EXPECT_NE(engine::SceneObject::Find("@Singleton"), nullptr); // the root stays
    // The count belongs to the new component, so one Init per creation reads 1 again and not 2.
    EXPECT_EQ(TestTitles::Instance()->inits, 1);
}

TEST_F(SingletonTest, ListDestoryResetsEveryoneInCreationOrderAndDestroysNothing) {
    // The order of these two accesses is the order of the list, so titles has to come first for
    // the check of the front.
    TestTitles* titles = TestTitles::Instance();
    TestEvents* events = TestEvents::Instance();
    ASSERT_EQ(MonoSingletonManger::SingletonList.front(), titles);
    MonoSingletonManger::ListDestory();
    EXPECT_EQ(titles->resets, 1);
    EXPECT_EQ(events->resets, 1);
    EXPECT_TRUE(TestEvents::HasInstance());
    EXPECT_TRUE(TestTitles::HasInstance());
}

TEST_F(SingletonTest, SingletonsSurviveSceneLoads) {
    engine::SceneManager::Register("Other", [](engine::Scene&) {});
    TestEvents* events = TestEvents::Instance();
    engine::SceneManager::LoadScene("Other");
    EXPECT_TRUE(TestEvents::HasInstance());
    EXPECT_EQ(TestEvents::Instance(), events);
}

TEST_F(SingletonTest, SceneSingletonLogsOncePerAccessWhenMissing) {
    EXPECT_EQ(TestPools::Instance(), nullptr);
    EXPECT_EQ(TestPools::Instance(), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "An instance of TestPools is needed in the scene, but there is none.");
    // An ordinary object in the scene is enough for Instance to find the component.
    auto& found = engine::SceneObject::Create("pools").AddComponent<TestPools>();
    EXPECT_EQ(TestPools::Instance(), &found);
}

} // namespace
