/*
 * Checks that each of the hero's three skills shakes the stage's camera at its moment of impact
 * and not earlier. The stage holds the follower and the follower holds the camera, so the skill
 * animation can reach the camera that the test watches. For each skill the test starts the
 * animation, looks just before the impact, then watches the frames around it.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/battle/BattleContent.h"
#include "game/battle/HeroAnimation.h"
#include "game/modes/TargetTrackerLateFollow.h"
#include "modes/StageWorld.h"

namespace {

using namespace game;
using engine::SceneObject;

class HeroSkillShakeTest : public testsupport::StageWorld {
protected:
    void SetUp() override {
        auto& rig = SceneObject::Create("Rig");
        camera = &SceneObject::Create("Camera", &rig);
        follow = &rig.AddComponent<TargetTrackerLateFollow>();
        follow->cameraTransform = *camera;
        stage->follower = *follow;
        // The visuals are attached before RefreshVisual dresses the hero, and a frame then lets
        // the new components start before any skill is played.
        animation = &hero->AddComponent<HeroAnimation>();
        SetUpHeroVisuals(hero->gameObject(), *animation);
        animation->RefreshVisual("class_01", "weapon_01", "", "", "", -1, false);
        Frame();
    }
    SceneObject* camera = nullptr;
    TargetTrackerLateFollow* follow = nullptr;
    HeroAnimation* animation = nullptr;
};

TEST_F(HeroSkillShakeTest, EachSkillShakesTheStageCameraWhenItLands) {
    const struct {
        int skill;
        // Seconds from the start of the animation to the impact.
        double landsAfter;
    } cases[] = {{1, 0.75}, {2, 0.18}, {3, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        Advance(2); // the last shake has settled
        // The camera was created without an offset, so rest is exactly zero and any other local
        // position means a shake.
        ASSERT_EQ(camera->transform().localPosition(), engine::Vector3::zero());
        if (c.skill == 1) animation->PlaySkill1AttackAnimation(false, 1);
        if (c.skill == 2) animation->PlaySkill2AttackAnimation(false, 1);
        if (c.skill == 3) animation->PlaySkill3AttackAnimation(false, 1);
        Advance(c.landsAfter - 0.05);
        EXPECT_EQ(camera->transform().localPosition(), engine::Vector3::zero()) << "still before the impact";
        bool shook = false;
        // Twelve frames are 0.2 seconds, from 0.05 before the impact to 0.15 after it. One
        // displaced frame is enough, since a swing may also pass through the rest position.
        for (int i = 0; i < 12; ++i) {
            Frame();
            shook |= !(camera->transform().localPosition() == engine::Vector3::zero());
        }
        EXPECT_TRUE(shook);
    }
}

} // namespace
