/*
 * Checks that the registered battle content fits the sample balance tables. Template paths are
 * built from the ids in the tables, instantiated and searched for the parts a battle model needs,
 * such as animation triggers, a shape and an effect anchor. Other tests check where weapons are
 * mounted and that unknown ids yield null and an error line. The last one loads the stage maps one
 * after another and measures their spawn points.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/ContentWorld.h"
#include "engine/Animator.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/SpawnPositions.h"
#include "game/shell/Format.h"

namespace {

using namespace game;
using engine::Resources;
using engine::SceneObject;

class BattleContentTest : public testsupport::ContentWorld {};

// Turns an id such as class_01 into Class_01, the form used in the paths. The id must not be
// empty, because its first character is overwritten. The cast to unsigned char matters since
// toupper is undefined for negative char values.
std::string Capitalised(std::string id) {
    id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    return id;
}

TEST_F(BattleContentTest, EverySampleActorIdHasAnAnimatedModel) {
    std::vector<std::string> paths{"Mobs/Visuals/RuneMob_01", "Pets/Visuals/Pet_03"};
    for (const auto& row : balance->ClassInfoList)
        paths.push_back("Heroes/Visuals/" + Capitalised(row->Id));
    for (const auto& row : balance->MonsterInfoList)
        paths.push_back("Mobs/Visuals/" + row->Id);
    for (const auto& row : balance->MercenaryInfoList)
        paths.push_back("Mercenaries/Visuals/" + Capitalised(row->Id));
    for (const auto& row : balance->PetInfoList)
        paths.push_back("Pets/Visuals/" + row->Id);
    for (const auto& row : balance->CostumeData.CostumeBody)
        paths.push_back("CostumeBody/Visuals/" + row->ItemId);
    // Two paths are fixed, so at least 16 must come from the tables. Without this check, empty
    // tables would let the loop below pass after looking at almost nothing.
    ASSERT_GE(paths.size(), 18u);
    // Counting starts here and covers every Instantiate in the loop, so a model that builds but
    // logs an error still fails the test.
    testsupport::ErrorCount log;
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        SceneObject* model = Resources::Instantiate(path);
        ASSERT_NE(model, nullptr);
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* trigger : {"Idle", "Run", "Attack", "Die", "Skill 1", "Skill 2", "Skill 3"}) {
            bool found = false;
            // A trigger may belong to any state of the controller, so the result is gathered over
            // the whole list.
            for (const auto& state : animator->controller()->states())
                found |= state.trigger == trigger;
            EXPECT_TRUE(found) << trigger;
        }
        EXPECT_EQ(animator->currentState(), "Idle");
        EXPECT_NE(model->GetComponent<engine::WorldShape>(), nullptr);
        EXPECT_NE(model->FindChild("fx_center"), nullptr);
    }
    EXPECT_EQ(log.errors, 0);
}

TEST_F(BattleContentTest, CharacterModelsHoldTheWeaponMeshInTheirHand) {
    for (const char* path : {"Heroes/Visuals/Class_01", "CostumeBody/Visuals/costume_body_02"}) {
        SCOPED_TRACE(path);
        SceneObject* model = Resources::Instantiate(path);
        ASSERT_NE(model, nullptr);
        auto* mesh = model->GetComponentInChildren<WeaponVisual>(true);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->gameObject().parent()->name(), "weapon_r");
    }
    SceneObject* root = Resources::Instantiate("CostumeWeapon/costumeWeaponRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 1u) << "the costume mount is the first child";
    EXPECT_NE(Resources::Instantiate("Orbs/OrbRoot")->GetComponent<OrbVisual>(), nullptr);
}

TEST_F(BattleContentTest, GearTemplatesFollowTheTablesAndUnknownIdsHaveNone) {
    for (const char* path :
         {"Weapons/Visuals/Weapon_08", "CostumeWeapon/Visuals/costume_weapon_01", "Auras/Model/aura_03"})
        EXPECT_TRUE(Resources::HasTemplate(path)) << path;
    testsupport::ErrorCount log;
    const char* missing[] = {
        "Heroes/Visuals/Class_99", "Mobs/Visuals/monster_99",   "Mercenaries/Visuals/Mercenary_99",
        "Pets/Visuals/Pet_99",     "Weapons/Visuals/Weapon_99", "Orbs/Visuals/orb_n_01",
        "Auras/Model/aura_99",     "Mobs/Visuals/RuneMob_02"};
    for (const char* path : missing) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::HasTemplate(path));
        EXPECT_EQ(Resources::Instantiate(path), nullptr);
    }
    // Each path is both queried and instantiated, yet eight missing paths must give exactly eight
    // errors, one line per path in total.
    EXPECT_EQ(log.errors, static_cast<int>(std::size(missing)));
}

TEST_F(BattleContentTest, EveryStageMapHasAGroundAndASpreadOfSpawnPoints) {
    for (int i = 0; i < kStageMapCount; ++i) {
        // The index is padded to two digits, so map 3 is looked up as Map_03.
        const std::string name = Format("Map_{0:00}", i);
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine::SceneManager::IsRegistered(name));
        // Loading additively leaves the scenes already open in place, so the searches below must
        // tell this map's objects from others.
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        Frame();
        engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        SpawnPositions* spawns = nullptr;
        bool ground = false;
        // Comparing the owning scene keeps a spawn list from another loaded scene from being taken
        // for this map's.
        for (auto* found : engine::FindObjectsOfType<SpawnPositions>())
            if (found->gameObject().scene() == scene) spawns = found;
        for (auto* shape : engine::FindObjectsOfType<engine::WorldShape>())
            if (shape->gameObject().scene() == scene) ground |= shape->ground();
        EXPECT_TRUE(ground);
        ASSERT_NE(spawns, nullptr);
        const auto& points = spawns->SpawnPositionList;
        EXPECT_GE(points.size(), 8u);
        EXPECT_LE(points.size(), 12u);
        for (size_t a = 0; a < points.size(); ++a) {
            ASSERT_TRUE(points[a]);
            // This is the distance from the world origin, so the points must lie in a ring between
            // 12 and 25 units around it.
            const float r = points[a]->transform().position().magnitude();
            EXPECT_GE(r, 12.0f);
            EXPECT_LE(r, 25.0f);
            // Starting at a + 1 compares each pair once and no point with itself; eight points
            // give 28 pairs.
            for (size_t b = a + 1; b < points.size(); ++b)
                EXPECT_GT((points[a]->transform().position() - points[b]->transform().position()).magnitude(),
                          4.0f);
        }
        // The map is unloaded and a frame run before the next one loads, so that maps do not pile
        // up over the loop.
        engine::SceneManager::UnloadSceneAsync(name);
        Frame();
    }
}

} // namespace
