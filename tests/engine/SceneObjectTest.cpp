/*
 * Checks the life of scene objects and their behaviours: the order of hooks, activity,
 * destruction, parenting and world transforms. Probe behaviours write each hook to one global
 * journal, and most tests clear it, make a change or step the engine, and compare the whole list,
 * so an extra hook fails as surely as a missing one. Awake and OnEnable come as soon as a
 * component is added to an active object, while Start, Update and LateUpdate come in separate
 * passes within a step. Two helper functions work out positions and activity by plain walks up the
 * parents, as a yardstick for the engine's own answers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Shared by every behaviour here that records its hooks, so one list shows their order across
// objects.
std::vector<std::string> journal;

struct Probe : Behaviour {
    std::string id;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// Destroys a target during its Update; the walk must go on safely.
struct Destroyer : Behaviour {
    Ref<SceneObject> target;
    void Update() override {
        // The Ref reads none once the target is destroyed, so later frames do not destroy it
        // again.
        if (target) Destroy(target.get());
    }
};

// Refuses to exist: destroys its own object as it wakes.
struct SelfDestroyer : Behaviour {
    void Awake() override { Destroy(&gameObject()); }
    void OnEnable() override { journal.push_back("self.OnEnable"); }
};

struct Spawner : Behaviour {
    void Update() override {
        // One probe is made in the first Update and none after it.
        if (!spawned) {
            spawned = true;
            SceneObject::Create("spawned").AddComponent<Probe>("s");
        }
    }
    bool spawned = false;
};

class SceneObjectTest : public ::testing::Test {
protected:
    // The journal outlives each test, so entries from the one before, including any written while
    // its engine was torn down, are dropped here.
    void SetUp() override { journal.clear(); }
    Engine engine;
};

TEST_F(SceneObjectTest, LifecycleHooksRunInOrder) {
    auto& obj = SceneObject::Create("hero");
    obj.AddComponent<Probe>();
    // Both hooks ran inside AddComponent. Start is left for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    journal.clear();
    engine.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    journal.clear();
    Destroy(obj);
    engine.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(SceneObjectTest, InactiveObjectDefersAwakeAndSkipsUpdate) {
    auto& parent = SceneObject::Create("parent");
    parent.SetActive(false);
    // Created under an inactive parent, the child is inactive in the hierarchy although nobody
    // switched it off itself.
    auto& child = SceneObject::Create("child", &parent);
    child.AddComponent<Probe>();
    engine.Step(0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    // The deferred Awake runs inside SetActive, with no step needed, and comes before OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(SceneObjectTest, DisabledBehaviourGetsNoUpdate) {
    auto& p = SceneObject::Create("o").AddComponent<Probe>();
    // Switched off before the first frame, so Start is held back along with Update.
    p.SetEnabled(false);
    journal.clear();
    engine.Step(0.1);
    EXPECT_TRUE(journal.empty());
    p.SetEnabled(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(SceneObjectTest, RefReadsNoneFromDestroyUntilForever) {
    auto& obj = SceneObject::Create("monster");
    auto& comp = obj.AddComponent<Probe>();
    Ref<SceneObject> ref(obj);
    Ref<Probe> cref(comp);
    engine.Step(0.1);
    SceneObject* keep = &obj;
    (void)keep;
    {
        // Destroys its target from inside a frame, where the object's memory is still held, and
        // notes whether the Ref already reads none.
        struct InFrame : Behaviour {
            Ref<SceneObject> target;
            bool sawNone = false;
            void Update() override {
                Destroy(target.get());
                sawNone = !target; // none at once, though memory lives until the frame ends
            }
        };
        auto& k = SceneObject::Create("killer").AddComponent<InFrame>();
        k.target = ref;
        engine.Step(0.1);
        EXPECT_TRUE(k.sawNone);
    }
    EXPECT_FALSE(ref);
    // A Ref to a component goes empty together with the object that owns it.
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(SceneObject::Find("monster"), nullptr);
}

TEST_F(SceneObjectTest, DestroyDuringWalkIsSafeAndSkipsTheVictim) {
    auto& a = SceneObject::Create("a");
    a.AddComponent<Destroyer>();
    auto& b = SceneObject::Create("b");
    b.AddComponent<Probe>("b");
    // a was registered first, so its Update comes before b's in the same pass.
    a.GetComponent<Destroyer>()->target = Ref<SceneObject>(b);
    engine.Step(0.1); // Start of b, then a destroys b before b's Update
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 0);
    // Nothing follows OnDestroy, so b gets no LateUpdate in the frame that destroyed it.
    EXPECT_EQ(journal.back(), "b.OnDestroy");
    // Just a is left, so b was taken out of the scene by the end of that same step.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1u);
}

TEST_F(SceneObjectTest, DestroyInAwakeOutsideAFrameIsSafeAndFreedByTheNextFrame) {
    auto& object = SceneObject::Create("self");
    Ref<SceneObject> ref(object);
    // Awake runs inside AddComponent, so the object is already destroyed when the reference comes
    // back. The memory has to last until the next step, or the check on the next line would read
    // freed storage.
    auto& component = object.AddComponent<SelfDestroyer>(); // the caller still holds it on return
    EXPECT_TRUE(component.IsDestroyed());
    EXPECT_FALSE(ref);
    // Destroying the object in Awake cancels the OnEnable that would have followed.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "self.OnEnable"), 0);
    engine.Step(0.1);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0u);
}

TEST_F(SceneObjectTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    SceneObject::Create("spawner").AddComponent<Spawner>();
    engine.Step(0.1);
    // Made in the middle of the Update pass, the new probe wakes at once but gets no Start, Update
    // or LateUpdate in this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    journal.clear();
    engine.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(SceneObjectTest, DestroyingParentTakesChildrenAndComponents) {
    auto& parent = SceneObject::Create("parent");
    auto& child = SceneObject::Create("child", &parent);
    child.AddComponent<Probe>("c");
    Ref<SceneObject> childRef(child);
    Destroy(parent);
    EXPECT_FALSE(childRef);
    // No step has run: outside a frame, Destroy calls the hooks of the whole subtree before it
    // returns.
    EXPECT_EQ(journal.back(), "c.OnDestroy");
}

TEST_F(SceneObjectTest, DelayedDestroyWaitsScaledTime) {
    auto& obj = SceneObject::Create("fx");
    Ref<SceneObject> ref(obj);
    Destroy(obj, 1.0f);
    // The checks sit at about 0.9 and 1.1 seconds, on either side of the delay, so rounding in the
    // sum of the steps cannot tip them.
    engine.RunFor(0.9, 0.1);
    EXPECT_TRUE(ref);
    engine.RunFor(0.2, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneObjectTest, SiblingOrderAndReparenting) {
    auto& root = SceneObject::Create("root");
    auto& a = SceneObject::Create("a", &root);
    auto& b = SceneObject::Create("b", &root);
    auto& c = SceneObject::Create("c", &root);
    // The order goes from a, b, c to c, a, b, and after a is moved last it is c, b, a.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(2), &a);

    root.transform().SetPosition({10, 0, 0});
    b.transform().SetLocalPosition({1, 0, 0});
    // Its world x is 10 + 1 = 11, and with no parent left its local x becomes 11 as well.
    b.SetParent(nullptr); // keeps its world position
    EXPECT_FLOAT_EQ(b.transform().position().x, 11);
    EXPECT_EQ(b.parent(), nullptr);
    // Passing false keeps the local position instead. The local 11 now counts from a, which stands
    // at 10 with root, so the world x is 21.
    b.SetParent(&a, false);
    EXPECT_FLOAT_EQ(b.transform().position().x, 10 + 11);
    EXPECT_EQ(root.FindChild("a/b"), &b);
    // b is a's child at this point. The refused call leaves a where it was, under root.
    a.SetParent(&b); // would make a cycle: refused
    EXPECT_EQ(a.parent(), &root);
}

// A world position the plain way: the parent's point of the local position, each parent asked in turn.
Vector3 PositionAskingEachParent(const Transform& t) {
    // The recursion ends at a root, whose local position is its world position.
    const Transform* p = t.parent();
    if (!p) return t.localPosition();
    // The comparison is bit for bit, so the order of the operations matters: scale first, then
    // rotate, then add to the parent's position. Regrouping them could change the last bits of the
    // result.
    return PositionAskingEachParent(*p) + p->rotation() * Vector3::Scale(p->lossyScale(), t.localPosition());
}

TEST_F(SceneObjectTest, WorldPositionsDownALongChainHaveTheBitsOfAskingEachParent) {
    // turned, scaled and moved at every level, deeper than the position's walk keeps room for
    SceneObject* at = &SceneObject::Create("level 0");
    std::vector<SceneObject*> levels{at};
    // Level 0 is set after the loop, and starting at 1 also keeps the division by i below well
    // defined.
    for (int i = 1; i < 40; ++i) {
        at = &SceneObject::Create("level " + std::to_string(i), at);
        at->transform().SetLocalPosition({0.3f * static_cast<float>(i), -1.7f, 2.9f / static_cast<float>(i)});
        at->transform().SetLocalRotation(Quaternion::Euler(7.0f * static_cast<float>(i), 13.0f, -3.0f));
        // The scale factor runs 1.25, -1, 0.5 and round again, so the chain holds uneven and
        // mirrored scales.
        const float k = (i % 3 == 0) ? 0.5f : (i % 3 == 1 ? 1.25f : -1.0f);
        at->transform().SetLocalScale({k, 1.1f, k * 0.9f});
        levels.push_back(at);
    }
    levels.front()->transform().SetLocalPosition({5, 6, 7});
    levels.front()->transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
    for (SceneObject* o : levels) {
        const Vector3 got = o->transform().position();
        const Vector3 want = PositionAskingEachParent(o->transform());
        // Comparing bits is stricter than comparing floats, which would take 0 and -0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.x), std::bit_cast<std::uint32_t>(want.x)) << o->name();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.y), std::bit_cast<std::uint32_t>(want.y)) << o->name();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.z), std::bit_cast<std::uint32_t>(want.z)) << o->name();
    }
    const Vector3 local{1, 2, 3};
    // A point goes through the same formula as a child's local position, so the expected value is
    // built like one more level of the chain.
    const Vector3 viaPoint = levels.back()->transform().TransformPoint(local);
    const Transform& last = levels.back()->transform();
    const Vector3 want = PositionAskingEachParent(last) + last.rotation() * Vector3::Scale(last.lossyScale(), local);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(viaPoint.x), std::bit_cast<std::uint32_t>(want.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(viaPoint.z), std::bit_cast<std::uint32_t>(want.z));
}

TEST_F(SceneObjectTest, FindByNameSeesOnlyActiveObjects) {
    auto& a = SceneObject::Create("Managers");
    SceneObject::Create("Child", &a);
    EXPECT_NE(SceneObject::Find("Child"), nullptr);
    // A slash walks from parent to child. The bare name above finds the child below the top level
    // as well.
    EXPECT_NE(SceneObject::Find("Managers/Child"), nullptr);
    a.SetActive(false);
    // The child's own flag is still on. Its inactive parent is what hides it.
    EXPECT_EQ(SceneObject::Find("Child"), nullptr);
}

// activeInHierarchy as the chain of parents tells it.
bool ActiveByChain(const SceneObject& o) {
    // Starts with the object itself, so one flag that is off anywhere from it up to the root makes
    // the answer false.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryChangeOfActivityAndParent) {
    auto& root = SceneObject::Create("root");
    auto& mid = SceneObject::Create("mid", &root);
    auto& leaf = SceneObject::Create("leaf", &mid);
    auto& other = SceneObject::Create("other");
    // Pointers to every object under test. One of the steps adds a fifth, which is checked from
    // then on.
    std::vector<SceneObject*> all{&root, &mid, &leaf, &other};
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on one another, so their order matters. Once "other off" has run, moving mid
    // under other makes mid, leaf and late inactive though their own flags are on, and making mid
    // a root turns all three on again.
    const std::vector<Step> steps = {
        {"mid off", [&] { mid.SetActive(false); }},
        {"a child made under an inactive parent", [&] { all.push_back(&SceneObject::Create("late", &leaf)); }},
        {"leaf off under an inactive parent", [&] { leaf.SetActive(false); }},
        {"mid on", [&] { mid.SetActive(true); }},
        {"leaf on", [&] { leaf.SetActive(true); }},
        {"other off", [&] { other.SetActive(false); }},
        {"mid moved under an inactive root", [&] { mid.SetParent(&other); }},
        {"mid made a root", [&] { mid.SetParent(nullptr, false); }},
        {"root off, mid back under it", [&] { root.SetActive(false), mid.SetParent(&root); }},
        {"other on, leaf moved under it", [&] { other.SetActive(true), leaf.SetParent(&other, false); }},
        {"root on", [&] { root.SetActive(true); }},
    };
    for (const Step& step : steps) {
        step.run();
        // A step may grow all, but it has returned before this walk starts, so no iterator is left
        // pointing at old storage.
        for (const SceneObject* o : all)
            EXPECT_EQ(o->activeInHierarchy(), ActiveByChain(*o)) << step.what << ": " << o->name();
    }
}

TEST_F(SceneObjectTest, HooksSeeTheWholeSubtreesNewActivity) {
    // The parent's hooks run before the child's: the child already reads the new activity.
    struct Watcher : Behaviour {
        Ref<SceneObject> child;
        void OnEnable() override { Note("enable"); }
        void OnDisable() override { Note("disable"); }
        void Note(const std::string& hook) {
            // child is still empty when AddComponent runs the first OnEnable, so nothing is
            // written then.
            if (child) journal.push_back(hook + " sees " + (child->activeInHierarchy() ? "on" : "off"));
        }
    };
    auto& top = SceneObject::Create("top");
    // The watched object sits two levels below top, so the new activity has to reach past the
    // direct children before the first hook runs.
    auto& child = SceneObject::Create("child", &SceneObject::Create("between", &top));
    auto& watcher = top.AddComponent<Watcher>();
    watcher.child = child;
    journal.clear();
    top.SetActive(false);
    top.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"disable sees off", "enable sees on"}));
}

// A behaviour kind without Update or LateUpdate of its own.
struct Quiet : Behaviour {};
// One with LateUpdate only.
struct LateOnly : Behaviour {
    void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};

TEST_F(SceneObjectTest, UpdatesKeepTheOrderOfRegistrationAsBehavioursComeAndGo) {
    SceneObject::Create("a").AddComponent<Probe>("a");
    SceneObject::Create("q1").AddComponent<Quiet>();
    auto& b = SceneObject::Create("b");
    b.AddComponent<Probe>("b");
    SceneObject::Create("late").AddComponent<LateOnly>();
    SceneObject::Create("c").AddComponent<Probe>("c");
    // Uses up the Start hooks, so the next step shows Update and LateUpdate alone.
    engine.Step(0.1);
    journal.clear();
    engine.Step(0.1);
    // All Updates come before the first LateUpdate. The late object keeps its place between b and
    // c, and the quiet one leaves no trace.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "late.LateUpdate", "c.LateUpdate"}));
    Destroy(b);
    SceneObject::Create("q2").AddComponent<Quiet>();
    SceneObject::Create("d").AddComponent<Probe>("d");
    engine.Step(0.1);
    journal.clear();
    engine.Step(0.1);
    // Removing b closes the gap without disturbing the rest, and d joins at the end.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.LateUpdate",
                                                 "late.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

TEST_F(SceneObjectTest, ABehaviourSwitchedOffMidFrameMissesTheRestOfThatFrame) {
    // first's hooks switch second off and on: second gets only the hooks that come while it is on
    struct Switcher : Behaviour {
        Ref<Probe> other;
        int frame = 0;
        void Start() override {
            // Start comes before the first Update raises frame, so it is still 0. The Switcher was
            // registered first, so this lands before the probe's own Start.
            if (frame == 0) other->SetEnabled(false); // before other's Start
        }
        void Update() override {
            ++frame;
            if (frame == 2) other->SetEnabled(true);
            if (frame == 3) other->gameObject().SetActive(false); // before other's Update
        }
        void LateUpdate() override {
            if (frame == 3) other->gameObject().SetActive(true); // back before other's LateUpdate
        }
    };
    auto& first = SceneObject::Create("first").AddComponent<Switcher>();
    auto& second = SceneObject::Create("second").AddComponent<Probe>("s");
    first.other = second;
    journal.clear();
    engine.Step(0.1); // frame 1: second is off from before its Start
    EXPECT_EQ(journal, (std::vector<std::string>{"s.OnDisable"}));
    journal.clear();
    engine.Step(0.1); // frame 2: on again during Update, after the pass of Start
    // The probe has missed the pass of Start, so it gets neither Update nor LateUpdate in this
    // frame although it is on for the end of it.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.OnEnable"}));
    journal.clear();
    engine.Step(0.1); // frame 3: it starts; its object is off for Update and on for LateUpdate
    // Start arrives one frame late. Update is missed while the object is off, but LateUpdate comes
    // because the object is back on before the probe's turn in that pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Start", "s.OnDisable", "s.OnEnable", "s.LateUpdate"}));
}

TEST_F(SceneObjectTest, BehavioursSwitchedOffAndOnMidPassKeepTheirPlacesInThatPass) {
    // one switched off and on again ahead of the pass is visited in it, in the order of registration;
    // one the pass has already passed is not visited twice, and one made during the pass waits
    struct Switcher : Behaviour {
        std::vector<Ref<Probe>> others; // registered before it, then after it
        // Lets the first step pass quietly and makes the switching happen once.
        bool armed = false;
        void Update() override {
            if (!armed) return;
            armed = false;
            for (auto& o : others) o->SetEnabled(false);
            // Switching on in reverse order shows whether places are kept: a behaviour simply put
            // back at the end would leave third ahead of second.
            for (auto it = others.rbegin(); it != others.rend(); ++it) (*it)->SetEnabled(true);
            SceneObject::Create("late").AddComponent<Probe>("late");
        }
    };
    auto& before = SceneObject::Create("before").AddComponent<Probe>("before");
    auto& switcher = SceneObject::Create("switcher").AddComponent<Switcher>();
    auto& second = SceneObject::Create("second").AddComponent<Probe>("second");
    auto& third = SceneObject::Create("third").AddComponent<Probe>("third");
    switcher.others = {before, second, third};
    engine.Step(0.1);
    journal.clear();
    switcher.armed = true;
    engine.Step(0.1);
    // The probe named before already had its Update and gets no second one. second and third still
    // run in the order they were made, and late, made during the pass, just wakes.
    EXPECT_EQ(journal, (std::vector<std::string>{"before.Update", "before.OnDisable", "second.OnDisable",
                                                 "third.OnDisable", "third.OnEnable", "second.OnEnable",
                                                 "before.OnEnable", "late.Awake", "late.OnEnable", "second.Update",
                                                 "third.Update", "before.LateUpdate", "second.LateUpdate",
                                                 "third.LateUpdate"}));
    journal.clear();
    engine.Step(0.1);
    // late gets its Start ahead of all the Updates, and takes the last place in both passes.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "before.Update", "second.Update", "third.Update",
                                                 "late.Update", "before.LateUpdate", "second.LateUpdate",
                                                 "third.LateUpdate", "late.LateUpdate"}));

    // switched on again between frames, last first: they still run in the order they were made
    Probe* late = SceneObject::Find("late")->GetComponent<Probe>();
    for (Probe* p : {static_cast<Probe*>(&before), static_cast<Probe*>(&second), late}) p->SetEnabled(false);
    for (Probe* p : {late, static_cast<Probe*>(&second), static_cast<Probe*>(&before)}) p->SetEnabled(true);
    // Drops the OnDisable and OnEnable entries from the two loops above, so the list below holds
    // one frame alone.
    journal.clear();
    engine.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before.Update", "second.Update", "third.Update", "late.Update",
                                                 "before.LateUpdate", "second.LateUpdate", "third.LateUpdate",
                                                 "late.LateUpdate"}));
}

TEST_F(SceneObjectTest, ExceptionInUpdateIsContained) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Registered ahead of the probe, so the exception is thrown before the probe's turn. The
    // probe's Update shows that the pass went on, and the step returned normally to the test.
    SceneObject::Create("t").AddComponent<Thrower>();
    SceneObject::Create("p").AddComponent<Probe>();
    engine.Step(0.1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "p.Update"), journal.end());
}

} // namespace
