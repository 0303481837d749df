/*
 * Steps a camera rig by fixed frame times to check how it follows a target, shakes and zooms. The
 * rig eases toward the hero's position plus a deviation, which turns with the hero when
 * FollowRotation is on. Shakes move only the camera, a child of the rig, and end on its exact
 * local position. The zoom button changes the rig's deviation and blends its pitch, and stores the
 * choice in the preferences. Tests of shake and zoom clear the target first, so that following
 * does not move the rig as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "game/modes/CameraZoominButton.h"
#include "game/modes/TargetTrackerLateFollow.h"
#include "game/shell/OptionManager.h"
#include "support/TestWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

class CameraFollowTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        hero = &SceneObject::Create("hero");
        rig = &SceneObject::Create("rig");
        camera = &SceneObject::Create("camera", rig);
        // The rest position is not zero, so a shake that ended on the rig's own position would be
        // noticed.
        camera->transform().SetLocalPosition({0, 1, -2});
        follow = &rig->AddComponent<TargetTrackerLateFollow>();
        follow->TargetToFollow = engine::Ref<SceneObject>(*hero);
        follow->cameraTransform = engine::Ref<SceneObject>(*camera);
        follow->SetDeviation({0, 10, -10});
    }
    SceneObject* hero = nullptr;
    SceneObject* rig = nullptr;
    SceneObject* camera = nullptr;
    TargetTrackerLateFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, RigEasesTowardTheOffsetPointAndSettlesThere) {
    hero->transform().SetPosition({5, 0, 5});
    Frame(0.1);
    // one frame moves a quarter of the way at 2.5 per second
    EXPECT_NEAR(rig->transform().position().x, 5 * 0.25f, 1e-4f);
    EXPECT_NEAR(rig->transform().position().y, 10 * 0.25f, 1e-4f);
    Advance(10);
    EXPECT_NEAR(rig->transform().position().x, 5, 1e-3f);
    // The hero's z of 5 plus the deviation's -10 gives -5.
    EXPECT_NEAR(rig->transform().position().z, -5, 1e-3f);
}

TEST_F(CameraFollowTest, RotationFollowRampsTheTurnSpeedOverTheFirstSecond) {
    follow->FollowRotation = true;
    hero->transform().SetEulerAngles({0, 90, 0});
    Frame(0.25);
    // followRotationPassed counts seconds since the rotation follow began and stops at 1, which is
    // why five more seconds leave it at 1.0.
    EXPECT_FLOAT_EQ(follow->followRotationPassed, 0.25f);
    Advance(5);
    EXPECT_FLOAT_EQ(follow->followRotationPassed, 1.0f);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90, 0.5f);
    // the offset turns with the hero: (0, 10, -10) faces along -x after a quarter turn
    EXPECT_NEAR(rig->transform().position().x, -10, 0.05f);
    follow->FollowRotation = false;
    // The counter is cleared in the frame update, not by the assignment, so one frame must pass
    // before the check.
    Frame();
    EXPECT_EQ(follow->followRotationPassed, 0);
}

TEST_F(CameraFollowTest, ShakeSwingsShrinkAndTheCameraReturnsExactly) {
    follow->TargetToFollow = {};
    // Four swings of 0.1 seconds, reaching at most 2 units, start after a delay of 0.05 seconds.
    // The whole shake is over after 0.05 + 4 * 0.1 = 0.45 seconds.
    follow->ShakeCamera(4, 2.0f, 0.1f, 0.05f, ShakeAxis::HORIZONTAL);
    const Vector3 origin = camera->transform().localPosition();
    Frame(0.01);
    EXPECT_EQ(camera->transform().localPosition(), origin) << "waits its delay first";
    // Share of the full reach left to each swing: 1 - i / 4. With a reach of 2 the limits are 2,
    // 1.5, 1 and 0.5 units.
    float bounds[] = {1, 0.75f, 0.5f, 0.25f};
    // Now at 0.06 seconds, just inside the first swing. Steps of 0.1 then sample each swing once,
    // at 0.06, 0.16, 0.26 and 0.36, and the last step lands at 0.46, after the end.
    Frame(0.05);
    for (float bound : bounds) {
        Vector3 p = camera->transform().position();
        EXPECT_LE(std::fabs(p.x - rig->transform().position().x), bound * 2.0f + 1e-5f);
        // At rest the camera stands 1 above the rig. While it shakes, it swings around the rig's
        // own position, so the heights are equal.
        EXPECT_FLOAT_EQ(p.y, rig->transform().position().y) << "horizontal only";
        Frame(0.1);
    }
    EXPECT_EQ(camera->transform().localPosition(), origin);
}

TEST_F(CameraFollowTest, NoShakeWhenTheOptionIsOffOrTheCountIsZero) {
    follow->TargetToFollow = {};
    auto& options = SceneObject::Create("options").AddComponent<OptionManager>();
    options.SetIsCameraShakeOff(true);
    const Vector3 origin = camera->transform().localPosition();
    follow->ShakeCamera(4, 5.0f, 0.1f, 0, ShakeAxis::ALL);
    Advance(1);
    // The rig is not rotated, so the camera's world position is simply the rig's position plus the
    // local offset.
    EXPECT_EQ(camera->transform().position(), rig->transform().position() + origin);
    options.SetIsCameraShakeOff(false);
    follow->ShakeCamera(0, 5.0f, 0.1f, 0.2f, ShakeAxis::ALL);
    Advance(1);
    EXPECT_EQ(camera->transform().localPosition(), origin);
}

TEST_F(CameraFollowTest, ZoomStartsOffAndEachToggleBlendsFromTheRigsRotationAtThatMoment) {
    follow->TargetToFollow = {};
    rig->transform().SetEulerAngles({40, 0, 0});
    auto& button = SceneObject::Create("zoom").AddComponent<CameraZoominButton>();
    auto& image = button.gameObject().AddComponent<engine::ui::Image>();
    button._backgroud = engine::Ref<engine::ui::Image>(image);
    // The button takes up its stored choice when it comes up, so a frame must run before its state
    // is read.
    Frame();
    EXPECT_FALSE(button.isEnable()) << "no stored choice: zoom off";
    // The background's alpha shows the state: 0.7 while zoom is off, 1 while it is on.
    EXPECT_FLOAT_EQ(image.color.a, 0.7f);

    button.OnClick();
    EXPECT_EQ(engine::Prefs::GetInt(CameraZoominButton::kZoomKey), 1);
    EXPECT_EQ(follow->Deviation(), (Vector3{0, 10, -12}));
    EXPECT_FLOAT_EQ(image.color.a, 1);
    // A quarter of a second is less than the blend takes, so the pitch must lie strictly between
    // the two limits checked here.
    Frame(0.25);
    const float midway = rig->transform().eulerAngles().x;
    EXPECT_LT(midway, 40);
    EXPECT_GT(midway, 30);

    button.OnClick(); // back before the blend ended: from where the rig is now
    EXPECT_EQ(follow->Deviation(), (Vector3{0, 10, -10}));
    Frame(0.25);
    EXPECT_GT(rig->transform().eulerAngles().x, midway);
    // 1.75 seconds after the second click the blend has ended, and the rig is back at the pitch of
    // 40 it had before any click.
    Advance(1.5);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 40, 1e-3f);
}

} // namespace
