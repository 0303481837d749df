/*
 * Checks the HUD bars that mirror a monster's hit points, the boss timer and the heroes' names.
 * Tests change the stage, the monster or the UI flag directly, then call Refresh, which reads that
 * state again and sets each bar's visibility and slider. Screen placement happens later, at the
 * end of a frame, so a test of positions needs Refresh and then Frame. A monster's own bar and its
 * boss bar take turns: during a challenge the boss shows only the boss bar.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "modes/StageWorld.h"

namespace {

using namespace game;

class FloatingHUDBarsTest : public testsupport::StageWorld {
protected:
    void SetUp() override {
        auto& camera = engine::SceneObject::Create("Main Camera");
        camera.transform().SetPosition({0, 10, -10});
        // Ten up, ten back and tilted down by 45 degrees, the camera looks straight at the world
        // origin.
        camera.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
        camera.AddComponent<engine::Camera>();
        auto& canvas = engine::ui::CreateUiObject("HUD Canvas");
        canvas.gameObject().AddComponent<engine::ui::Canvas>();
        hud = &UIViewFloatingHUD::Create(canvas.gameObject());
        mob = &Living(0, 10);
        // One monster gets both kinds of bar, so the tests can watch the display pass from one to
        // the other.
        bar = hud->AddEnemyHPBar(mob, 0);
        bossBar = hud->AddEnemyBossHPBar(mob);
        timeBar = hud->AddEnemyBossTime();
        Frame();
    }
    // Uses the state in the hierarchy, so a bar that is active itself still counts as hidden under
    // a hidden parent.
    static bool Shown(const FloatingHUDItem* item) { return item->gameObject().activeInHierarchy(); }

    UIViewFloatingHUD* hud = nullptr;
    MobIdentity* mob = nullptr;
    FloatingHUDItemHP* bar = nullptr;
    FloatingHUDItemHP* bossBar = nullptr;
    FloatingHUDItemTime* timeBar = nullptr;
};

TEST_F(FloatingHUDBarsTest, AMonsterShowsItsBarFromItsFirstHitAndTheBossOnlyTheBossBar) {
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bossBar, nullptr);
    hud->Refresh();
    EXPECT_FALSE(Shown(bar)) << "full hit points";
    EXPECT_FALSE(Shown(bossBar));

    // The monster's maximum is 100, so 50 hit points fill half of the slider.
    mob->HP = SoftNumber(50.0);
    hud->Refresh();
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);
    const SoftNumber max = mob->MaxHP;
    // The hit points stay at 50 while the maximum becomes 200, so 50 / 200 = 0.25. A refresh that
    // looked only for changed hit points would keep the old 0.5.
    mob->MaxHP = max * SoftNumber(2.0);
    hud->Refresh();
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.25f) << "a new maximum over the same hit points";
    mob->MaxHP = max;
    hud->Refresh();
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);

    // The challenge is set up by hand, without StartBossMode: the running flag, the boss and the
    // request for the boss UI are three separate fields.
    stage->IsShowingBoss = true;
    stage->bossIdentity = *mob;
    ui->NeedUIForBoss = true;
    hud->Refresh();
    EXPECT_FALSE(Shown(bar));
    EXPECT_TRUE(Shown(bossBar));
    EXPECT_TRUE(hud->bossRelatedParent->activeSelf());

    mob->HP = SoftNumber(0.0);
    // The challenge still counts as running here, so it is the zero hit points alone that hide the
    // boss bar.
    hud->Refresh();
    EXPECT_FALSE(Shown(bossBar)) << "a dead boss hides its bar";
}

TEST_F(FloatingHUDBarsTest, ABarWhoseMonsterTookNoHitStillFollowsTheChallengeAndItsOwnVisibility) {
    mob->HP = SoftNumber(50.0);
    hud->Refresh();
    ASSERT_TRUE(Shown(bar));
    // hidden from outside while nothing about its monster changed: the next refresh shows it again
    bar->gameObject().SetActive(false);
    hud->Refresh();
    EXPECT_TRUE(Shown(bar));
    // the same hit points through a challenge that starts and ends
    stage->IsShowingBoss = true;
    stage->bossIdentity = *mob;
    hud->Refresh();
    EXPECT_FALSE(Shown(bar));
    // bossIdentity still points at the monster. Clearing the running flag is enough to bring its
    // normal bar back.
    stage->IsShowingBoss = false;
    hud->Refresh();
    EXPECT_TRUE(Shown(bar));
    // the bar given to another monster reads that one
    MobIdentity& other = Living(1, 10);
    other.HP = SoftNumber(25.0);
    // Init binds an existing bar to a new monster. The next refresh must read 25 / 100 and not
    // keep the 0.5 of the previous one.
    bar->Init(&other, false);
    hud->Refresh();
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.25f);
    EXPECT_TRUE(Shown(bar));
}

TEST_F(FloatingHUDBarsTest, TheBarIsDrawnOverTheMonsterWithItsFillCutToTheHitPoints) {
    mob->HP = SoftNumber(25.0);
    hud->Refresh();
    Frame(); // the bars follow after the frame's updates
    auto* fill = bar->fill.get();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->isDrawn());
    const engine::ui::Rect back = engine::ui::RectOf(bar->gameObject())->worldRect();
    const engine::ui::Rect cut = fill->worldRect();
    // 25 of 100 hit points leave a quarter of the background's width, within half a pixel.
    EXPECT_NEAR(cut.width, back.width / 4, 0.5f);
    // The monster's position projected to the screen gives its feet, in the same coordinates as
    // the bar's rectangle.
    const engine::Vector3 feet = engine::Camera::main()->WorldToScreenPoint(mob->transform().position());
    EXPECT_NEAR(back.x + back.width / 2, feet.x, 1) << "centred over the monster";
    EXPECT_GT(back.y, feet.y) << "above its feet";
}

TEST_F(FloatingHUDBarsTest, TheBossTimeBarFallsWithTheSquareOfTheTimeLeft) {
    stage->IsShowingBoss = true;
    stage->bossIdentity = *mob;
    ui->NeedUIForBoss = true;
    stage->bossPassed = 0;
    hud->Refresh();
    EXPECT_FLOAT_EQ(timeBar->slider->value(), 1);
    // Half the time is left, and (1 - 0.5) squared is 0.25.
    stage->bossPassed = stage->BossDuration() / 2;
    hud->Refresh();
    EXPECT_FLOAT_EQ(timeBar->slider->value(), 0.25f);

    ui->NeedUIForBoss = false;
    // With no time left an updated slider would fall to 0, so a value still at 0.25 shows that the
    // refresh did not touch it.
    stage->bossPassed = stage->BossDuration();
    hud->Refresh();
    EXPECT_FLOAT_EQ(timeBar->slider->value(), 0.25f) << "left as it was without the boss UI";
    EXPECT_FALSE(hud->bossRelatedParent->activeSelf());
}

TEST_F(FloatingHUDBarsTest, ANameBarShowsTheNameOfItsOwnHero) {
    auto& other = engine::SceneObject::Create("Other Hero", actors).AddComponent<HeroIdentity>();
    FloatingHUDItemName* mine = hud->AddNameBar(hero);
    FloatingHUDItemName* theirs = hud->AddNameBar(&other);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The bar is found by the hero it was added for, so the other hero's name must leave this
    // one's text empty.
    hud->ResetNameBar(&other, "Rival");
    EXPECT_EQ(theirs->nickNameText->text, "Rival");
    EXPECT_EQ(mine->nickNameText->text, "");
    hud->ResetNameBar(nullptr, "Nobody"); // no bar: nothing
    EXPECT_EQ(mine->nickNameText->text, "");
}

} // namespace
