/*
 * Injects key, mouse and touch events and checks the state Input reports after each frame. Events
 * queue up until Frame takes them in, so each test injects first, runs a frame and then looks.
 * Down, up and moved hold for the one frame that saw the event, while held keys and resting
 * touches last until a release arrives.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class InputTest : public testsupport::TestWorld {};

TEST_F(InputTest, KeyIsDownForOneFrameAndHeldUntilReleased) {
    Input::InjectKey(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "events wait for the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKey(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

// Press and release arrive in the same frame, so down and up are both true although the button is
// no longer held.
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchesMoveEndAndLeave) {
    Input::InjectTouch(7, {10, 10}, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger goes from x 10 to x 15, so the delta for this frame is 5.
    Input::InjectTouch(7, {15, 12}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
    // A frame without an event for the finger turns Moved into Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(7, {15, 12}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the frame that reports the end and is gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "past the end is a default touch";
}

TEST_F(InputTest, SecondFingerIsIgnoredWithoutMultiTouch) {
    Input::SetMultiTouchEnabled(false);
    Input::InjectTouch(1, {0, 0}, TouchPhase::Began);
    Input::InjectTouch(2, {5, 5}, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::InjectTouch(2, {6, 6}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "the ignored finger's events change nothing";
}

TEST_F(InputTest, KeyNames) {
    EXPECT_EQ(engine::KeyName(KeyCode::Alpha1), "Alpha1");
    EXPECT_EQ(engine::KeyName(KeyCode::Mouse2), "Mouse2");
    // Count marks the end of the enumeration and is not a key, so it gets the fallback name.
    EXPECT_EQ(engine::KeyName(KeyCode::Count), "None");
}

} // namespace
