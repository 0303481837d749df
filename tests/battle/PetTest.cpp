/*
 * Checks that a pet shows the model of its id and stays near its hero. The first fixture wires a
 * hero, a navigation agent and the pet by hand and registers two stand-alone models, so the tests
 * can move the hero at will and step the frames. The last test loads the main scene instead and
 * watches the player's pet through half a minute of hunting. In both, following happens only as
 * frames advance, so each check of distance or animation comes after some simulated time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/PetAnimation.h"
#include "game/modes/IngameMainController.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

// Builds a model under its id as object name, which lets the tests tell models apart. The two
// states and their triggers share the names the tests look for, and one controller serves all
// models.
SceneObject& BuildPetModel(std::string_view id) {
    static const auto controller = std::make_shared<engine::AnimatorController>(
        "Idle", std::vector<engine::AnimatorState>{
                    engine::AnimatorState::Clip("Idle", 1).Looping().OnTrigger("Idle"),
                    engine::AnimatorState::Clip("Run", 0.5f).Looping().OnTrigger("Run"),
                });
    auto& model = SceneObject::Create(std::string(id));
    model.AddComponent<engine::Animator>().SetController(controller);
    return model;
}

// A hero object and a pet following it, as the stage builds them; pet models "Pets/Visuals/Pet_01" and
// "Pet_02".
class PetTest : public testsupport::TestWorld {
protected:
    PetTest() {
        // Only the two listed ids are accepted, which leaves "pet_09" below without a template.
        engine::Resources::RegisterTemplateFamily(
            "Pets/Visuals/", [](std::string_view id) { return id == "Pet_01" || id == "Pet_02"; },
            BuildPetModel);
        auto& actors = SceneObject::Create("Actors");
        hero = &SceneObject::Create("Hero", &actors);
        auto& object = SceneObject::Create("Pet", &actors);
        agent = &object.AddComponent<engine::NavAgent>();
        // At 8 units a second the longest jump in these tests, about 35 units, takes some 4.4
        // seconds; the waiting times below rest on this.
        agent->speed = 8;
        agent->stoppingDistance = 1.5f;
        pet = &object.AddComponent<PetAnimation>();
        // The pet does not look these two up here; both are set before any test calls Reset or
        // advances a frame.
        pet->navMeshAgent = agent;
        pet->targetHero = hero;
    }
    float Apart() const {
        return Vector3::Distance(pet->transform().position(), hero->transform().position());
    }

    SceneObject* hero = nullptr;
    engine::NavAgent* agent = nullptr;
    PetAnimation* pet = nullptr;
};

TEST_F(PetTest, TheModelFollowsThePetsIdAndTheSameIdChangesNothing) {
    EXPECT_EQ(PetModelPath("pet_01"), "Pets/Visuals/Pet_01");
    pet->RefreshVisual("pet_01");
    SceneObject* first = pet->visual.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &pet->gameObject());
    pet->RefreshVisual("pet_01");
    // The same object, not merely an equal one: a repeated id must not rebuild the model and
    // restart its animation.
    EXPECT_EQ(pet->visual.get(), first);
    pet->RefreshVisual("pet_02");
    ASSERT_NE(pet->visual.get(), nullptr);
    EXPECT_EQ(pet->visual->name(), "Pet_02");
    pet->RefreshVisual("pet_09");
    EXPECT_EQ(pet->visual.get(), nullptr) << "a pet without a model template goes without a model";
    // The id is recorded even though no model could be built for it.
    EXPECT_EQ(pet->currentPetId, "pet_09");
}

TEST_F(PetTest, ThePetKeepsCloseToTheHeroWhereverItGoes) {
    hero->transform().SetPosition({3, 0, 3});
    pet->RefreshVisual("pet_01");
    pet->Reset(true);
    // Reset(true) puts the pet half a unit behind the hero on the z axis: 3 − 0.5 = 2.5.
    EXPECT_EQ(pet->transform().position(), Vector3(3, 0, 2.5f));
    EXPECT_EQ(pet->animator->currentState(), "Idle");
    for (const Vector3& to : {Vector3{20, 0, 3}, Vector3{-10, 0, -15}, Vector3{5, 0, -13}}) {
        hero->transform().SetPosition(to);
        bool ran = false;
        // Stepped frame by frame because the run is a passing state that a single long advance
        // would skip over.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            Frame();
            if (pet->animator->currentState() == "Run") {
                ran = true;
                EXPECT_FLOAT_EQ(pet->animator->speed, 2) << "the run plays at twice the speed";
            }
        }
        EXPECT_TRUE(ran);
        // Together with the 180 frames above, this leaves ample time to cover the longest jump and
        // settle.
        Advance(6);
        EXPECT_LE(Apart(), PetAnimation::kFollowDistance);
        EXPECT_EQ(pet->animator->currentState(), "Idle");
        // The doubled speed belongs to the run only and has to be undone on stopping, or the idle
        // clip would play too fast.
        EXPECT_FLOAT_EQ(pet->animator->speed, 1);
    }
}

TEST_F(PetTest, WithoutAModelThePetFollowsInvisibly) {
    pet->RefreshVisual("pet_01");
    pet->RefreshVisual("");
    // With the model gone its animator is gone too, so following has to work without either.
    EXPECT_EQ(pet->visual.get(), nullptr);
    EXPECT_EQ(pet->animator.get(), nullptr);
    pet->Reset(false);
    hero->transform().SetPosition({0, 0, 20});
    Advance(5);
    EXPECT_LE(Apart(), PetAnimation::kFollowDistance);
}

TEST_F(PetTest, AStandingPetTurnsTowardTheHero) {
    // Reset(false) leaves the pet where it stands, at the origin, which the position check below
    // relies on.
    pet->Reset(false);
    hero->transform().SetPosition({2, 0, 0}); // within the follow distance: the pet stays
    Advance(8);
    EXPECT_EQ(pet->transform().position(), Vector3::zero());
    // A dot product above 0.99 means the pet faces within about 8 degrees of the hero.
    EXPECT_GT(Vector3::Dot(pet->transform().forward(), Vector3::right()), 0.99f);
}

// The main scene as the game builds it: the local player's main pet trots after the hero.
class PetStageTest : public testsupport::TestWorld {};

TEST_F(PetStageTest, TheMainPetFollowsTheHuntingHero) {
    // Clears what earlier tests may have left in shared state; this, the server and the scenes
    // must be ready before the main scene loads.
    MercenaryIdentity::ResetShared();
    testsupport::UseTestServer();
    RegisterScenes();
    HuntOnAuto();
    engine::SceneManager::LoadScene(MainSceneName());
    Advance(2); // the sign-in chain
    IngameMainController* stage = IngameMainController::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(stage->petAnimations.empty());
    PetAnimation* pet = stage->petAnimations.front().get();
    ASSERT_NE(pet, nullptr);
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    ASSERT_TRUE(inventory && inventory->MainPet());
    EXPECT_EQ(pet->currentPetId, inventory->MainPet()->Id);
    ASSERT_NE(pet->visual.get(), nullptr);
    // sizeof counts the closing null of the literal, so one is taken off to cut exactly the folder
    // prefix and leave the object's name.
    EXPECT_EQ(pet->visual->name(),
              PetModelPath(inventory->MainPet()->Id).substr(sizeof("Pets/Visuals/") - 1));
    const HeroIdentity* hero = stage->GetHeroIdentity();
    float farthest = 0;
    for (int second = 0; second < 30; ++second) {
        Advance(1);
        farthest =
            std::max(farthest, Vector3::Distance(pet->transform().position(), hero->transform().position()));
    }
    // Wider than the follow distance, because the hero keeps moving and the pet sets off only
    // after falling behind.
    EXPECT_LT(farthest, 12) << "the pet keeps up with the hunt";
}

} // namespace
