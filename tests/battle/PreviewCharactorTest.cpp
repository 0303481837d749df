/*
 * Feeds PreviewCharactor short lists of template paths and checks the object tree, layers and
 * indices it leaves behind. The fixture registers small builders for bodies, blades, the costume
 * mount and a backdrop, then creates the component and the parent object its models hang under. A
 * test calls SetPreviewCharactor() first, then steps through bodies or weapon costumes by +1 or
 * -1. The same parent object serves each set-up, so counting its children shows what was built,
 * what stayed and what ResetData() removed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/PreviewCharactor.h"
#include "game/model/WeaponModel.h"
#include "model/RecordsWorld.h"

namespace {

using namespace game;
using engine::Resources;
using engine::SceneObject;

// Counts the node itself plus its live descendants: a leaf gives 1, a body template 3 (root, hand,
// weapon). A child marked destroyed is skipped with its whole subtree, since it can still be
// listed in children().
size_t CountTree(const SceneObject& node) {
    size_t n = 1;
    for (const auto& child : node.children())
        if (!child->IsDestroyed()) n += CountTree(*child);
    return n;
}

class PreviewCharactorTest : public testsupport::RecordsWorld {
protected:
    PreviewCharactorTest() {
        // The builders run long after this loop has ended. They capture id by value, and it points
        // to a string literal, so the pointer stays valid.
        for (const char* id : {"Body_01", "Body_02", "Body_03"})
            Resources::RegisterTemplate(std::string("Test/") + id, [id]() -> SceneObject& {
                auto& root = SceneObject::Create(id);
                auto& hand = SceneObject::Create("weapon_r", &root);
                // The tests look this object up by the path "weapon_r/weapon", so both names and
                // their nesting must stay as they are.
                SceneObject::Create("weapon", &hand).AddComponent<WeaponVisual>();
                return root;
            });
        for (const char* id : {"Blade_01", "Blade_02", "Blade_03"})
            Resources::RegisterTemplate(std::string("Test/") + id, [id]() -> SceneObject& {
                auto& root = SceneObject::Create(id);
                // The offset is not zero, so a blade that keeps its local placement when mounted
                // can be told from one that was reset.
                root.transform().SetLocalPosition({0, 0.3f, 0});
                return root;
            });
        Resources::RegisterTemplate("CostumeWeapon/costumeWeaponRoot", []() -> SceneObject& {
            auto& root = SceneObject::Create("costumeWeaponRoot");
            SceneObject::Create("mount", &root);
            return root;
        });
        Resources::RegisterTemplate("Test/Backdrop", []() -> SceneObject& { return SceneObject::Create("Backdrop"); });
        auto& object = SceneObject::Create("Preview");
        parent = &SceneObject::Create("Models", &object);
        preview = &object.AddComponent<PreviewCharactor>();
        preview->_previewCharactorParent = parent;
        preview->_previewEffect = {"Test/Backdrop"};
        auto weapon = std::make_shared<WeaponModel>();
        // The lower-case id matters: the test without weapon costumes expects the texture path to
        // end in "Weapon_07", with a capital.
        weapon->Id = "weapon_07";
        inventory().SelectedWeapon = weapon;
    }

    static std::vector<std::string> Paths(std::initializer_list<const char*> ids) {
        std::vector<std::string> paths;
        for (const char* id : ids) paths.push_back(std::string("Test/") + id);
        return paths;
    }

    // The condition groups as (model && active) ? 1 : 0, so an empty reference counts as not
    // shown. activeSelf() reads the model's own flag, not that of its parents.
    int ShownCount(const std::vector<engine::Ref<SceneObject>>& models) const {
        int shown = 0;
        for (const auto& model : models) shown += model && model->activeSelf() ? 1 : 0;
        return shown;
    }

    SceneObject* parent = nullptr;
    PreviewCharactor* preview = nullptr;
};

TEST_F(PreviewCharactorTest, ModelsAreBuiltHiddenOnTheUiLayerAndOneOfEachIsShown) {
    preview->SetPreviewCharactor(Paths({"Body_01", "Body_02"}), Paths({"Blade_01", "Blade_02"}));
    ASSERT_EQ(preview->BodyCostumes().size(), 2u);
    EXPECT_EQ(ShownCount(preview->BodyCostumes()), 1);
    EXPECT_EQ(ShownCount(preview->WeaponCostumes()), 1);
    SceneObject& body = *preview->BodyCostumes()[0];
    EXPECT_EQ(body.layer, PreviewCharactor::LayerOf("UI"));
    EXPECT_EQ(body.FindChild("weapon_r/weapon")->layer, PreviewCharactor::LayerOf("UI"));
    // A forward z of -1 is a half turn from +z. The tolerance absorbs the rounding a rotation
    // leaves.
    EXPECT_NEAR(body.transform().forward().z, -1, 1e-4) << "turned to face the camera";
    SceneObject& blade = *preview->WeaponCostumes()[0];
    EXPECT_EQ(blade.parent(), preview->EquipCostumeWeaponParent());
    EXPECT_EQ(blade.transform().localPosition(), (engine::Vector3{0, 0.3f, 0})) << "keeps its placement";
    EXPECT_FALSE(preview->WeaponMesh()->gameObject().activeSelf()) << "the costume replaces the weapon";
}

TEST_F(PreviewCharactorTest, StepsWrapBothWays) {
    preview->SetPreviewCharactor(Paths({"Body_01"}), Paths({"Blade_01", "Blade_02", "Blade_03"}));
    // With one body, old and new index are both 0. Hiding the old model after showing the new one
    // would leave nothing visible, which the check on activeSelf() below catches.
    preview->RefreshBodyCostume(1);
    EXPECT_EQ(preview->BodyIndex(), 0);
    preview->RefreshBodyCostume(-1);
    EXPECT_EQ(preview->BodyIndex(), 0);
    EXPECT_TRUE(preview->BodyCostumes()[0]->activeSelf()) << "a single body stays shown";
    // Three blades: 0 - 1 wraps to 2, and the later 2 + 1 wraps back to 0.
    preview->RefreshWeaponCostume(-1);
    EXPECT_EQ(preview->WeaponIndex(), 2);
    EXPECT_TRUE(preview->WeaponCostumes()[2]->activeSelf());
    preview->RefreshWeaponCostume(1);
    EXPECT_EQ(preview->WeaponIndex(), 0);
    EXPECT_EQ(ShownCount(preview->WeaponCostumes()), 1);
}

TEST_F(PreviewCharactorTest, ABodyChangeMovesTheWeaponCostumeToTheNewBody) {
    preview->SetPreviewCharactor(Paths({"Body_01", "Body_02"}), Paths({"Blade_01", "Blade_02"}));
    // The weapon steps first, so blade 1 is selected when the body changes. The checks then show
    // that the selected blade follows, not just the first one.
    preview->RefreshWeaponCostume(1);
    preview->RefreshBodyCostume(1);
    SceneObject& second = *preview->BodyCostumes()[1];
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(preview->BodyCostumes()[0]->activeSelf());
    EXPECT_EQ(preview->WeaponCostumes()[1]->parent(), preview->EquipCostumeWeaponParent());
    // Two levels up from the blade's parent is the hand: the mount object sits in
    // costumeWeaponRoot, which hangs under "weapon_r".
    EXPECT_EQ(preview->EquipCostumeWeaponParent()->parent()->parent(), second.FindChild("weapon_r"));
    EXPECT_TRUE(preview->BodyCostumes()[0]->FindChild("weapon_r/weapon")->activeSelf())
        << "the body left behind gets its weapon mesh back";
}

TEST_F(PreviewCharactorTest, WithoutWeaponCostumesTheSelectedWeaponShowsOnEveryBody) {
    preview->SetPreviewCharactor(Paths({"Body_01", "Body_02", "Body_03"}), {});
    // Four passes over three bodies visit 0, 1, 2 and 0 again, so the first body is also checked
    // after it has been left once.
    for (int step = 0; step < 4; ++step) {
        // Fetched anew in each pass, because the step at the end of the loop changes which body is
        // current.
        WeaponVisual* mesh = preview->WeaponMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->gameObject().activeSelf());
        EXPECT_EQ(mesh->_MainTex, "Weapons/Visuals/Weapon_07");
        EXPECT_FALSE(preview->EquipCostumeWeaponParent()->activeSelf());
        preview->RefreshBodyCostume(1);
    }
}

TEST_F(PreviewCharactorTest, SwappingBackAndForthLeaksNoObjects) {
    preview->SetPreviewCharactor(Paths({"Body_01", "Body_02", "Body_03"}), Paths({"Blade_01", "Blade_02"}));
    for (int i = 0; i < 3; ++i) preview->RefreshBodyCostume(1); // every body has its mount now
    Frame();
    const size_t settled = CountTree(*parent);
    // Of the 20 body steps 7 go back and 13 forward, a net +6, which is 0 modulo 3. The weapon
    // takes 10 steps each way. The run therefore ends on the selection it started from, and the
    // two counts compare like with like.
    for (int i = 0; i < 20; ++i) {
        preview->RefreshBodyCostume(i % 3 == 0 ? -1 : 1);
        preview->RefreshWeaponCostume(i % 2 == 0 ? 1 : -1);
    }
    Frame();
    EXPECT_EQ(CountTree(*parent), settled);
    for (const auto& body : preview->BodyCostumes()) {
        int mounts = 0;
        for (const auto& child : body->FindChild("weapon_r")->children())
            mounts += child->name() == PreviewCharactor::kMountName ? 1 : 0;
        EXPECT_EQ(mounts, 1) << body->name();
    }

    preview->ResetData();
    // childCount() is not filtered for destroyed objects as CountTree() is, so a frame passes
    // first to let pending destruction finish.
    Frame();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(preview->BodyIndex(), 0);
    EXPECT_TRUE(preview->BodyCostumes().empty());
    EXPECT_EQ(preview->WeaponMesh(), nullptr);
}

TEST_F(PreviewCharactorTest, ASecondSetUpWithoutResetAddsBesideTheOld) {
    preview->SetPreviewCharactor(Paths({"Body_01"}), {});
    preview->SetPreviewCharactor(Paths({"Body_02"}), {});
    int backdrops = 0;
    for (const auto& child : parent->children()) backdrops += child->name() == "Backdrop" ? 1 : 0;
    EXPECT_EQ(backdrops, 2);
    // Two set-ups with one body and one backdrop each make four children. The list of bodies holds
    // just the latest, so a caller who wants the old models gone calls ResetData() in between.
    EXPECT_EQ(parent->childCount(), 4u);
    EXPECT_EQ(preview->BodyCostumes().size(), 1u) << "the lists are new";
}

TEST_F(PreviewCharactorTest, MissingTemplatesAndAnEmptySetDoNotCrash) {
    // Neither path has a registered template, so both lists stay empty. The steps below must then
    // do nothing, as wrapping an index by a size of zero would divide by zero.
    preview->SetPreviewCharactor(Paths({"Nothing"}), Paths({"Nothing_Either"}));
    EXPECT_TRUE(preview->BodyCostumes().empty());
    preview->RefreshBodyCostume(1);
    preview->RefreshWeaponCostume(-1);
    EXPECT_EQ(preview->WeaponMesh(), nullptr);
}

} // namespace
