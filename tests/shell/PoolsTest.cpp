/*
 * Exercises object pools: filling, spawning, growing, giving back and timed despawning, through a
 * pool itself as well as through its manager. The fixture registers three templates and
 * ManagedPool() hangs a pool on a shared manager, then runs a frame so that Start can fill it.
 * Ready copies wait in the despawned list under the pool's root and come back there after use, so
 * one copy and its components live through many spawns. Tests therefore watch counters, timers and
 * log lines across reuse.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Message.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/shell/DespawnIn.h"
#include "game/shell/Extentions.h"
#include "game/shell/PoolsManager.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Quaternion;
using engine::SceneObject;
using engine::TemplateRef;
using engine::Vector3;

namespace {

// Counts the pool's messages to its copy.
struct MessageLog : engine::Behaviour, engine::MessageReceiver {
    // The counters stay with the copy when it goes back to the pool, so they add up over its
    // spawns.
    int spawns = 0, despawns = 0;
    void OnMessage(std::string_view m) override {
        if (m == "OnSpawn") ++spawns;
        if (m == "OnDespawn") ++despawns;
    }
};

// The last part of the path becomes the pool's name and the name of its copies: "Effects/Spark"
// gives "Spark".
const TemplateRef kSpark{"Effects/Spark"};
const TemplateRef kBoom{"Effects/Boom"};
const TemplateRef kFade{"Effects/Fade"};

class PoolsTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        hook =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                // Warnings and errors alone are kept; Count() compares whole lines, so a test must
                // give the exact text.
                if (type == engine::LogType::Warning || type == engine::LogType::Error) lines.push_back(text);
            });
        // The builder names its object "Spark built" while the tests expect copies called "Spark",
        // which shows that the pool renames what it gets.
        engine::Resources::RegisterTemplate(kSpark.path, []() -> SceneObject& {
            auto& o = SceneObject::Create("Spark built");
            o.AddComponent<MessageLog>();
            return o;
        });
        engine::Resources::RegisterTemplate(kBoom.path, []() -> SceneObject& {
            auto& o = SceneObject::Create("Boom built");
            o.AddComponent<engine::AudioSource>().clip = engine::AudioClip::Register("Test/Boom", 1.0f);
            o.AddComponent<engine::ParticleSystem>().duration = 1.0f;
            // A second particle system on a child, so the tests can see that the handling reaches
            // below the root object.
            SceneObject::Create("Smoke", &o).AddComponent<engine::ParticleSystem>().duration = 1.0f;
            return o;
        });
        engine::Resources::RegisterTemplate(kFade.path, []() -> SceneObject& {
            auto& o = SceneObject::Create("Fade built");
            // Two seconds make eight frames of 0.25 s, a step that binary floating point adds up
            // without error.
            o.AddComponent<DespawnIn>().time = 2.0f;
            return o;
        });
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook);
        engine::Log::SetEcho(true);
    }

    // A manager with one pool as scene data, started.
    Pool& ManagedPool(const TemplateRef& t, int size, bool allowGrowth,
                      DespawnMode mode = DespawnMode::Deactivate) {
        // Created on the first call and shared by later ones. A second pool joins a manager that
        // has already run a frame; the one test doing so just looks the pool up.
        if (!manager) manager = &SceneObject::Create("Pools").AddComponent<PoolsManager>();
        auto pool = std::make_shared<Pool>();
        pool->template_ = t;
        pool->size = size;
        pool->allowGrowth = allowGrowth;
        pool->mode = mode;
        // The pool has to be in the list before the frame, as if it came with the scene. The
        // manager's shared pointer also keeps the returned reference valid, until the pool is
        // removed.
        manager->pools.push_back(pool);
        Frame(); // Start fills the pools
        return *pool;
    }
    size_t Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    PoolsManager* manager = nullptr;
    int hook = 0;
    std::vector<std::string> lines;
};

// Each copy is renamed, parented to "Spark_Root" and switched off; that root in turn hangs below
// "Instances".
TEST_F(PoolsTest, StartFillsEachPoolUnderItsRootHidden) {
    Pool& pool = ManagedPool(kSpark, 3, false);
    ASSERT_EQ(pool.leftCount(), 3u);
    EXPECT_EQ(pool.poolName(), "Spark");
    ASSERT_TRUE(pool.m_Root);
    EXPECT_EQ(pool.m_Root->name(), "Spark_Root");
    ASSERT_NE(pool.m_Root->parent(), nullptr);
    EXPECT_EQ(pool.m_Root->parent()->name(), "Instances");
    for (auto& copy : pool.despawned) {
        EXPECT_EQ(copy->name(), "Spark");
        EXPECT_EQ(copy->parent(), pool.m_Root.get());
        EXPECT_FALSE(copy->activeSelf());
    }
    EXPECT_TRUE(pool.GO());
}

// Three copies go out, the fourth request returns null and logs one line. The size stays 3, and a
// failed spawn does not count as spawned.
TEST_F(PoolsTest, APoolThatCannotGrowRunsDry) {
    Pool& pool = ManagedPool(kSpark, 3, false);
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = pool.Spawn(Vector3{1, 2, 3}, Quaternion::identity());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    }
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_EQ(pool.spawnedCount(), 3u);
    EXPECT_EQ(pool.size, 3);
    EXPECT_EQ(Count("No such object left"), 1u);

    // The manager's own switch silences the report for spawns that go through it; the result is
    // still null and the count stays at one line.
    manager->debugMessages = false;
    EXPECT_EQ(PoolsManager::Spawn("Spark", Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_EQ(Count("No such object left"), 1u);
}

// The fourth spawn from a pool of three raises the size to 4 and adds a single copy, leaving none
// in reserve. The next demand on the empty pool therefore grows it again.
TEST_F(PoolsTest, AnEmptyPoolGrowsByOneCopyAtATime) {
    Pool& pool = ManagedPool(kSpark, 3, true);
    std::vector<SceneObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(pool.Spawn(Vector3{}, Quaternion::identity()));
    EXPECT_NE(out[3], nullptr);
    EXPECT_EQ(pool.size, 4);
    EXPECT_EQ(pool.totalCount(), 4u);
    EXPECT_EQ(Count("New object of Sparkadded"), 1u);

    PoolsManager::Despawn(*out[0]);
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion::identity()), out[0]); // a ready copy: no growth
    EXPECT_EQ(pool.size, 4);
    // Mutes the line about growth, not the growth itself: the size goes on to 5 while the line
    // count stays at 1.
    pool.debugMessages = false;
    pool.Spawn(Vector3{}, Quaternion::identity());
    EXPECT_EQ(pool.size, 5);
    EXPECT_EQ(Count("New object of Sparkadded"), 1u);
}

// In this mode a resting copy is moved far away and stays active, so activeSelf() cannot tell
// whether it is in use; its place and parent can.
TEST_F(PoolsTest, MoveModeParksCopiesSwitchedOn) {
    Pool& pool = ManagedPool(kSpark, 1, true, DespawnMode::Move);
    const Vector3 parked{-100, -100, -100};
    EXPECT_TRUE(pool.despawned[0]->activeSelf());
    EXPECT_EQ(pool.despawned[0]->transform().position(), parked);

    SceneObject* copy = pool.Spawn(Vector3{5, 0, 5}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    PoolsManager::Despawn(*copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), parked);
    EXPECT_EQ(copy->parent(), pool.m_Root.get());

    // Takes the one ready copy out, so that despawned[0] below is the newly added one.
    pool.Pop();
    pool.AddewObject(); // grown copies are hidden the same way
    ASSERT_EQ(pool.leftCount(), 1u);
    EXPECT_TRUE(pool.despawned[0]->activeSelf());
    EXPECT_EQ(pool.despawned[0]->transform().position(), parked);
}

TEST_F(PoolsTest, GivingBackTwiceOrGivingBackAStrangerChangesNothing) {
    Pool& pool = ManagedPool(kSpark, 2, false);
    SceneObject* copy = PoolsManager::Spawn("Spark", Vector3{}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* log = copy->GetComponent<MessageLog>();
    EXPECT_EQ(log->spawns, 1);
    PoolsManager::Despawn(*copy);
    // The copy is no longer listed as spawned, so the second call sends no message and does not
    // enter it twice; the ready count would otherwise be 3.
    PoolsManager::Despawn(*copy);
    EXPECT_EQ(log->despawns, 1);
    EXPECT_EQ(pool.leftCount(), 2u);
    EXPECT_EQ(pool.spawnedCount(), 0u);

    SceneObject& stranger = SceneObject::Create("Stranger");
    PoolsManager::Despawn(stranger);
    // Even the direct Push() refuses an object the pool did not make, and leaves it active.
    pool.Push(stranger);
    EXPECT_EQ(pool.totalCount(), 2u);
    EXPECT_TRUE(stranger.activeSelf());

    manager->spawnDespawnMessages = false;
    SceneObject* next = PoolsManager::Spawn("Spark", Vector3{}, Quaternion::identity());
    // The returned copy was queued behind the one that has not been out yet. Its counter already
    // stands at 1, so the check for 0 messages needs the other copy.
    ASSERT_NE(next, copy); // the oldest ready copy goes first
    EXPECT_EQ(next->GetComponent<MessageLog>()->spawns, 0);
}

// Unlike a single Despawn(), taking everything back sends no OnDespawn, so code that cleans up on
// that message does not run here.
TEST_F(PoolsTest, DespawnAllReturnsEveryCopyWithoutMessages) {
    Pool& pool = ManagedPool(kSpark, 4, false);
    for (int i = 0; i < 4; ++i)
        pool.Spawn(Vector3{}, Quaternion::identity());
    PoolsManager::DespawnAll();
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_EQ(pool.leftCount(), 4u);
    for (auto& copy : pool.despawned) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->GetComponent<MessageLog>()->despawns, 0);
    }
}

TEST_F(PoolsTest, CopiesAreGivenBackAfterTheirTimeAndCountAfreshEachSpawn) {
    Pool& pool = ManagedPool(kFade, 1, false);
    // Makes 0.25 s the length of the current frame, which the spawn below counts at once.
    Frame(0.25);
    SceneObject* copy = pool.Spawn(Vector3{}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* timer = copy->GetComponent<DespawnIn>();
    // the spawn counts the frame it happens in; the copy goes back at the frame after 2 s were counted
    for (int i = 0; i < 7; ++i)
        Frame(0.25);
    // One count at the spawn and seven frames give 8 * 0.25 = 2.0. The time is full but the copy
    // is still out; the following frame gives it back and sets the count to 0.
    EXPECT_FLOAT_EQ(timer->passed, 2.0f);
    EXPECT_EQ(pool.spawnedCount(), 1u);
    Frame(0.25);
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), pool.m_Root.get());
    EXPECT_FLOAT_EQ(timer->passed, 0.0f);

    pool.Spawn(Vector3{}, Quaternion::identity());
    Frame(0.25);
    // Ends the running count as well, so no old routine can give the copy back during its next
    // use.
    timer->DespawnImmediate();
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_FALSE(timer->despawnRoutine.running());
    pool.Spawn(Vector3{}, Quaternion::identity());
    EXPECT_FLOAT_EQ(timer->passed, 0.25f); // from 0 again: only the spawn frame counted
}

// Move mode is the hard case, since the copy is not switched off and nothing else would end its
// count. The first use counts 0.5 s; carried over, they would bring the copy back two frames early
// and the spawned count after seven frames would be 0 instead of 1.
TEST_F(PoolsTest, ACopyTakenBackEarlyStartsItsNextCountFromZero) {
    Pool& pool = ManagedPool(kFade, 1, false, DespawnMode::Move);
    Frame(0.25);
    SceneObject* copy = pool.Spawn(Vector3{}, Quaternion::identity());
    auto* timer = copy->GetComponent<DespawnIn>();
    Frame(0.25);
    pool.DespawnAll(); // in Move mode the copy stays on and its count would run on
    pool.Spawn(Vector3{}, Quaternion::identity());
    for (int i = 0; i < 7; ++i)
        Frame(0.25);
    EXPECT_EQ(pool.spawnedCount(), 1u);
    Frame(0.25);
    EXPECT_EQ(pool.spawnedCount(), 0u);
    EXPECT_FLOAT_EQ(timer->passed, 0.0f);
}

TEST_F(PoolsTest, SoundsAndParticlesStartOnSpawnAndStopOnGiveBack) {
    // With Move the copy stays active, so the silence after Despawn() comes from the handling and
    // not from switching the object off.
    Pool& pool = ManagedPool(kBoom, 2, false, DespawnMode::Move);
    EXPECT_TRUE(pool.Audio);
    EXPECT_TRUE(pool.Particles);
    EXPECT_FALSE(pool.GO());
    SceneObject* copy = pool.Spawn(Vector3{}, Quaternion::identity());
    auto* source = copy->GetComponent<engine::AudioSource>();
    auto* smoke = copy->FindChild("Smoke")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(smoke->playCount(), 1);
    pool.Despawn(*copy);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(smoke->isEmitting());

    pool.audioSourceHandling = 0;
    // The handling is a set of flags held as an int. With stopOnDespawn alone there is no start on
    // spawn, and 0 leaves the sound source untouched.
    pool.particleSystemHandling = static_cast<int>(ComponentHandlingType::stopOnDespawn);
    copy = pool.Spawn(Vector3{}, Quaternion::identity());
    EXPECT_FALSE(copy->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(copy->GetComponent<engine::ParticleSystem>()->isPlaying());

    // the manager's spawn places and tells, but starts nothing
    SceneObject* other = PoolsManager::Spawn(kBoom, Vector3{}, Quaternion::identity());
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->GetComponent<engine::AudioSource>()->isPlaying());
}

// Filling and two later spawns all ask for the same path, yet its absence is logged once. The dry
// pool, in contrast, reports each failed spawn, hence the 2.
TEST_F(PoolsTest, AMissingTemplateIsReportedOnceAndSkipped) {
    Pool& pool = ManagedPool(TemplateRef{"Effects/Missing"}, 3, true);
    EXPECT_EQ(pool.totalCount(), 0u);
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_EQ(pool.Spawn(Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_EQ(pool.size, 3); // nothing was added, so nothing grew
    EXPECT_EQ(Count("Resources: no template \"Effects/Missing\""), 1u);
    EXPECT_EQ(Count("No such object left"), 2u);
}

TEST_F(PoolsTest, ManagerFindsPoolsByNameAndTemplate) {
    ManagedPool(kSpark, 1, false);
    Pool& second = ManagedPool(kBoom, 1, false);
    EXPECT_EQ((*manager)["Boom"], &second);
    EXPECT_EQ((*manager)["Nothing"], nullptr);
    EXPECT_EQ(manager->Templates(), (std::vector<TemplateRef>{kSpark, kBoom}));

    auto created = PoolsManager::CreatePool(kFade);
    PoolsManager::RegisterPool(created);
    EXPECT_EQ(manager->pools.size(), 3u);
    EXPECT_EQ(created->size, 1);
    // a pool made at run time grows on its first demand
    SceneObject* fade = Extentions::Spawn(kFade, Vector3{}, Quaternion::identity());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(created->size, 2);
    ASSERT_TRUE(created->m_Root);
    Extentions::Despawn(*fade);
    // The typed form returns the component on the copy. With a single copy in the pool, just given
    // back, it has to be the one on fade.
    EXPECT_EQ(Extentions::Spawn<DespawnIn>(kFade, Vector3{}, Quaternion::identity()),
              fade->GetComponent<DespawnIn>());
    EXPECT_EQ(created->totalCount(), 1u);
    EXPECT_EQ(PoolsManager::Spawn(TemplateRef{"Effects/Other"}, Vector3{}, Quaternion::identity()), nullptr);

    PoolsManager::RemovePool("Spark");
    EXPECT_EQ((*manager)["Spark"], nullptr);
    // Three pools less "Spark" leave two, which also shows that asking for an unknown template
    // above did not add a pool.
    EXPECT_EQ(manager->pools.size(), 2u);
}

// Instance() makes the manager on demand, and the second call finds the same one instead of making
// another.
TEST_F(PoolsTest, WithoutAManagerInTheSceneOneIsCreated) {
    PoolsManager* created = PoolsManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "Pool manager");
    EXPECT_EQ(PoolsManager::Instance(), created);
}

TEST_F(PoolsTest, ClearAndDestroyTakesOnlyTheReadyCopies) {
    Pool& pool = ManagedPool(kSpark, 3, false);
    engine::Ref<SceneObject> out(pool.Spawn(Vector3{}, Quaternion::identity()));
    // Taken before the clearing, because the list is empty afterwards. The Ref turns false once
    // its object is destroyed, so it can be asked where a plain pointer would dangle.
    engine::Ref<SceneObject> ready(pool.despawned[0].get());
    pool.ClearAndDestroy();
    // Lets the destruction take effect before the references are checked.
    Frame();
    EXPECT_EQ(pool.leftCount(), 0u);
    EXPECT_EQ(pool.spawnedCount(), 1u);
    EXPECT_TRUE(out);
    EXPECT_FALSE(ready);
}

} // namespace
