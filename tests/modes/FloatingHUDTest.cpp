/*
 * Checks the damage numbers that rise over an actor and then vanish. The view makes a fixed pool
 * of 80 items from a registered template on its first frame; AddDamage shows a free one, sets its
 * text and color, and drops the number when none is free. An item becomes free again once its rise
 * is over. The last test starts from an actor taking damage, to check that hits reach the view
 * without a direct call to AddDamage.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/ActorsController.h"
#include "game/battle/BaseIdentity.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "support/TestWorld.h"

namespace {

using namespace game;
using engine::SceneObject;

class FloatingHUDTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // The template must be registered, and its name given to the view, before the first frame,
        // because the pool is built from it then. The item's text reference is set here so that
        // AddDamage has something to write to.
        engine::Resources::RegisterTemplate("UI/FloatingDamage", []() -> SceneObject& {
            auto& rt = engine::ui::CreateUiObject("Damage");
            auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
            auto& item = rt.gameObject().AddComponent<FloatingHUDItemDamage>();
            item.text = engine::Ref<engine::ui::Text>(text);
            return rt.gameObject();
        });
        auto& cam = SceneObject::Create("Main Camera");
        cam.transform().SetPosition({0, 10, -10});
        cam.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
        cam.AddComponent<engine::Camera>();

        auto& canvas = engine::ui::CreateUiObject("HUD");
        canvas.gameObject().AddComponent<engine::ui::Canvas>();
        hud = &canvas.gameObject().AddComponent<UIViewFloatingHUD>();
        hud->damageItemTemplate = {"UI/FloatingDamage"};
        actors = &SceneObject::Create("Actors");
        actors->AddComponent<ActorsController>();
        // The target is a child of the object with the ActorsController, the parent through which
        // an actor's hits reach the view.
        target = &SceneObject::Create("monster", actors);
        Frame(); // the pool is made when the view comes up
    }
    int Visible() const {
        int n = 0;
        for (auto& ref : hud->listOfDamage) n += ref->IsVisible() ? 1 : 0;
        return n;
    }
    // The number shown last stands in front of its siblings.
    FloatingHUDItemDamage* Last() const {
        // Stays null while no number is visible, so callers check the result before they read the
        // item.
        FloatingHUDItemDamage* front = nullptr;
        for (auto& ref : hud->listOfDamage)
            if (ref->IsVisible() && (!front || ref->gameObject().GetSiblingIndex() > front->gameObject().GetSiblingIndex()))
                front = ref.get();
        return front;
    }
    UIViewFloatingHUD* hud = nullptr;
    SceneObject* actors = nullptr;
    SceneObject* target = nullptr;
};

TEST_F(FloatingHUDTest, EightyFirstNumberIsDroppedUntilOneFinishes) {
    ASSERT_EQ(hud->listOfDamage.size(), 80u);
    // All 81 calls come within one frame, so no item can finish and become free in between. The
    // last call finds the pool full and is ignored.
    for (int i = 0; i < 81; ++i) hud->AddDamage("10", false, false, false, false, false, false, 0, target);
    EXPECT_EQ(Visible(), 80);
    Advance(1.1); // every number has risen and gone
    EXPECT_EQ(Visible(), 0);
    hud->AddDamage("10", false, false, false, false, false, false, 0, target);
    EXPECT_EQ(Visible(), 1);
}

TEST_F(FloatingHUDTest, OnlyTheAttackersHighestTierCarriesItsLabel) {
    hud->AddDamage("1.2K", true, true, false, false, false, false, 3, target);
    auto* item = Last();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text->text, "1.2K") << "super below a reachable ultimate: the number alone";
    EXPECT_EQ(item->text->color, item->superColor);
    // Both calls pass 3 as the attacker's highest tier. Setting the third flag as well raises the
    // hit from super to ultimate, which is that tier, and so the label appears.
    hud->AddDamage("9.9K", true, true, true, false, false, false, 3, target);
    item = Last();
    ASSERT_NE(item, nullptr);
    // Searching backward from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(item->text->text.rfind("<SIZE=38>", 0), 0u);
    EXPECT_NE(item->text->text.find("</SIZE>\n9.9K"), std::string::npos);
    EXPECT_EQ(item->text->color, item->ultimateColor);
}

TEST_F(FloatingHUDTest, ActorsShowTheirHitsThroughTheirParentsView) {
    auto& actor = target->AddComponent<BaseIdentity>();
    DamageInfo hit;
    hit.damageToGive = BigInteger(1234);
    actor.PrcDemage(hit, &actor, {});
    EXPECT_EQ(Visible(), 1);
    // Two repeats, 0.2 seconds apart. The number of the first hit is still rising, so the count
    // goes from 1 to 2 at once and to 3 after the delay.
    actor.PrcDemage(hit, &actor, {}, 0.2f, 2);
    EXPECT_EQ(Visible(), 2) << "the first repeat at once";
    Advance(0.25);
    EXPECT_EQ(Visible(), 3) << "the second after the delay";
}

} // namespace
