/*
 * Checks tweens by advancing the test clock and reading the values they drive: alpha, position and
 * scale. The tests cover scaled and unscaled time, easing, shaking, killing and a target destroyed
 * midway, with a new canvas and panel for each test. The time scale is shared state, so the
 * fixture's destructor sets it back to 1.
 */
#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TweenTest : public testsupport::TestWorld {
protected:
    ~TweenTest() override { Time::SetTimeScale(1); }
    Canvas& canvas = uitest::MakeCanvas("Main Canvas");
    // Built from canvas, so it must stay declared after it: members are initialised in declaration
    // order.
    RectTransform& panel = uitest::MakePanel(canvas.gameObject(), "Panel", {0, 0}, {100, 100});
};

TEST_F(TweenTest, ScaledTweensStopWithTheClockAndUnscaledOnesGoOn) {
    auto& image = panel.gameObject().AddComponent<Image>();
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    Tween::Fade(image, 0, 1, TimeMode::Scaled);
    Tween::Fade(group, 0, 1, TimeMode::Unscaled);
    Time::SetTimeScale(0);
    Advance(0.5);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    Time::SetTimeScale(1);
    Advance(1.1);
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(TweenTest, MoveAndScaleReachTheirEndsAndTellCompletionOnce) {
    int done = 0;
    Tween::Move(panel, {300, -100}, 0.5f).SetEase(Ease::OutQuad).OnComplete([&] { ++done; });
    auto scale = Tween::Scale(panel.gameObject(), {2, 2, 2}, 0.25f, TimeMode::Unscaled);
    Advance(0.125);
    // Quadratic ease-out at a quarter of the time gives 1 - 0.75 * 0.75 = 0.4375, so x is near 131
    // where a linear move would be at 75.
    EXPECT_GT(panel.anchoredPosition.x, 300 * 0.25f) << "eased out: more than a quarter after a quarter";
    EXPECT_TRUE(scale.isPlaying());
    Advance(0.6);
    EXPECT_EQ(panel.anchoredPosition, Vector2(300, -100));
    EXPECT_EQ(panel.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(scale.isPlaying());
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AShakeStaysWithinItsReachFadesAndEndsWhereItBegan) {
    panel.anchoredPosition = {40, -20};
    Tween::ShakeAnchored(panel, 2, {7, 7}, 15, 90, true);
    float early = 0, late = 0;
    bool moved = false;
    for (int frame = 1; frame <= 120; ++frame) {
        Advance(1.0 / 60);
        const Vector2 off = Vector2(panel.anchoredPosition) - Vector2{40, -20};
        EXPECT_LE(std::abs(off.x), 7.001f);
        EXPECT_LE(std::abs(off.y), 7.001f);
        moved = moved || off.x != 0 || off.y != 0;
        const float reach = std::max(std::abs(off.x), std::abs(off.y));
        // Frames 1 to 30 are the first half second of the two, 91 to 120 the last; comparing peaks
        // avoids depending on single offsets.
        if (frame <= 30) early = std::max(early, reach);
        else if (frame > 90) late = std::max(late, reach);
    }
    EXPECT_TRUE(moved);
    EXPECT_LT(late, early) << "fading out";
    // Goes a little beyond two seconds, since 120 added steps of 1/60 may fall short of it by
    // rounding.
    Advance(0.1);
    EXPECT_EQ(panel.anchoredPosition, Vector2(40, -20));
}

TEST_F(TweenTest, ZeroDurationKillAndADestroyedTarget) {
    auto& image = panel.gameObject().AddComponent<Image>();
    int done = 0;
    // The callback is attached after Fade has returned, yet it must run for a tween of no length
    // without a frame passing.
    Tween::Fade(image, 0.25f, 0).OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_EQ(done, 1);

    auto t = Tween::Fade(image, 1, 1);
    Advance(0.5);
    t.Kill(true);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    auto stopped = Tween::Move(panel, {500, 0}, 1);
    stopped.SetDelay(0.2f);
    // The delay uses up 0.2 of these 0.3 seconds, so about a tenth of the one second move is done.
    Advance(0.3);
    float at = panel.anchoredPosition.x;
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 100);
    // Just the move is counted, as the earlier fades have ended.
    EXPECT_EQ(Tween::KillAll(panel.gameObject()), 1);
    Advance(0.3);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.x, at);

    Tween::Move(panel, {0, 0}, 1).OnComplete([&] { ++done; });
    Destroy(panel.gameObject());
    Advance(2);
    EXPECT_EQ(done, 1) << "a tween whose target is gone just ends";
}

} // namespace
