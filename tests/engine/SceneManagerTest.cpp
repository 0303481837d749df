/*
 * Checks loading, adding and unloading scenes whose content comes from registered builder
 * functions. The fixture registers four small scenes, and the tests tell which ones are loaded by
 * looking for the objects their builders create. A load asked for between frames takes effect at
 * once, and one asked for inside Update is done by the time that step returns.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Sits in Main alone, so finding one means that scene is still loaded.
struct Marker : Behaviour {
    int value = 0;
};

struct Loader : Behaviour {
    std::string next;
    void Update() override {
        // The exchange empties next, so the load is asked for once. The object is kept across the
        // load and would otherwise ask again on every frame.
        if (!next.empty()) SceneManager::LoadScene(std::exchange(next, ""));
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Main", [](Scene&) { SceneObject::Create("MainRoot").AddComponent<Marker>().value = 1; });
        SceneManager::Register("Map_00", [](Scene&) { SceneObject::Create("Map0"); });
        SceneManager::Register("Map_01", [](Scene&) { SceneObject::Create("Map1"); });
        SceneManager::Register("Arena", [](Scene&) { SceneObject::Create("ArenaRoot"); });
    }
    Engine engine;
};

TEST_F(SceneManagerTest, SingleLoadReplacesAllButKeptObjects) {
    SceneManager::LoadScene("Main");
    auto& keep = SceneObject::Create("@Singleton");
    DontDestroyOnLoad(keep);
    Ref<SceneObject> mainRoot(SceneObject::Find("MainRoot"));
    ASSERT_TRUE(mainRoot);
    SceneManager::LoadScene("Arena");
    // The Ref turns empty when its scene is replaced, so no dangling pointer is read here.
    EXPECT_FALSE(mainRoot);
    EXPECT_NE(SceneObject::Find("@Singleton"), nullptr);
    EXPECT_NE(SceneObject::Find("ArenaRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    // Keeping an object alive adds nothing to the number of scenes.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadKeepTheMainScene) {
    SceneManager::LoadScene("Main");
    auto op = SceneManager::LoadSceneAsync("Map_00", LoadSceneMode::Additive);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main"); // additive loads do not take over
    // The builder does not name a scene for its object, yet the object lands in Map_00 while Main
    // stays active.
    EXPECT_EQ(SceneManager::GetSceneByName("Map_00")->rootCount(), 1u);
    SceneManager::UnloadSceneAsync("Map_00");
    SceneManager::LoadSceneAsync("Map_01", LoadSceneMode::Additive);
    EXPECT_EQ(SceneObject::Find("Map0"), nullptr);
    EXPECT_NE(SceneObject::Find("Map1"), nullptr);
    EXPECT_NE(SceneObject::Find("MainRoot"), nullptr);
    // Main and Map_01: the unload took Map_00 out without a step.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneManagerTest, LoadAskedDuringFrameHappensAtItsEnd) {
    SceneManager::LoadScene("Main");
    auto& loader = SceneObject::Create("loader").AddComponent<Loader>();
    loader.next = "Arena";
    // The loader was made in Main, so without this it would go away with that scene.
    DontDestroyOnLoad(loader.gameObject());
    engine.Step(0.1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
}

TEST_F(SceneManagerTest, FindObjectOfTypeSearchesEveryLoadedScene) {
    SceneManager::LoadScene("Main");
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 1);
    SceneObject::Find("MainRoot")->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    // Passing true includes objects that are switched off.
    EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
    SceneManager::LoadScene("Main");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A failed load still returns a finished operation, so code waiting on isDone does not wait
    // forever, and the current scene stays in place.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
}

} // namespace
