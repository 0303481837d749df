/*
 * Checks the window layer directly, without a UI tree or a scene: what a painter draws ends up at
 * the right pixels, and SDL events turn into engine input, quit, pause and focus. The tests push
 * made-up events onto SDL's queue, then let a frame or a direct PumpEvents call take them off.
 * Results are read from static engine state, so the fixture and the pause test reset that state
 * for the tests that follow.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Screen.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using engine::render::Painter;
using engine::render::Rgba;
using engine::render::Window;

using rendertest::ReadPng;

class WindowTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs these under Xvfb)";
        window = Window::Open(320, 200);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        window.reset();
        // Opening the window sets the static screen size, and the closing test raises the static
        // quit flag; both would otherwise carry over into the next test.
        engine::ui::Screen::Reset();
        engine::Application::ResetQuit();
    }
    std::unique_ptr<Window> window;
    testsupport::TempDir dir;
};

TEST_F(WindowTest, ScreenshotShowsPanelsWhereTheyWereDrawnWithTheOriginAtTheBottomLeft) {
    EXPECT_EQ(engine::ui::Screen::width(), 320);
    EXPECT_EQ(engine::ui::Screen::height(), 200);
    window->AddPainter([](Painter& p) {
        p.FillRect({10, 10, 50, 40}, {1, 0, 0, 1});    // bottom-left
        p.FillRect({200, 150, 100, 40}, {0, 0, 1, 1}); // top-right
        p.PushClip({0, 0, 100, 100});
        // Green spans x from 90 to 150 while the clip ends at 100, so 90 to 100 remains. The
        // samples below take 95 inside and 120 outside.
        p.FillRect({90, 10, 60, 20}, {0, 1, 0, 1}); // half of it is clipped away
        p.PopClip();
        p.Text("Hello", {0, 100, 320, 40}, 24, {1, 1, 1, 1}, engine::render::TextAlign::Center);
    });
    auto file = dir.path() / "shot.png";
    // No Frame() comes before this, so the test also relies on the screenshot call itself to get
    // the painter's drawing into the image.
    ASSERT_TRUE(window->SaveScreenshot(file));
    rendertest::Shot px = ReadPng(file);
    ASSERT_EQ(px.width, 320u);
    ASSERT_EQ(px.height, 200u);
    auto red = px.At(30, 30);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[2], 0);
    auto blue = px.At(250, 170);
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(px.At(95, 20)[1], 255) << "inside the clip";
    EXPECT_NE(px.At(120, 20)[1], 255) << "outside the clip";
    int bright = 0; // the text row has white glyph pixels
    // The band y 100 to 140 is the text's own box. The rectangles stay below 50 or above 150, so
    // they add nothing to the count.
    for (float x = 0; x < 320; ++x)
        for (float y = 100; y < 140; ++y)
            if (px.At(x, y)[0] > 200 && px.At(x, y)[1] > 200 && px.At(x, y)[2] > 200) ++bright;
    EXPECT_GT(bright, 20);
}

TEST_F(WindowTest, MouseActsAsFingerZeroInScreenCoordinates) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 50; // from the top
    SDL_PushEvent(&e);
    Frame(); // the window is polled at the start of the frame
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 40);
    // SDL counts y from the top and the engine from the bottom: 200 - 50 = 150.
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.y, 150);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));

    // SDL_PushEvent copies the event, so e can be reused; the release keeps the button and
    // position of the press. It shares one frame with the Escape key, and the touch must still be
    // readable in the frame in which it ends.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheApplication) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    window->PumpEvents();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(WindowTest, MinimizingHidingAndTheFocusBecomeTheApplicationsPauseAndFocus) {
    // Taking these events off the queue before the reset keeps them out of the recorded list.
    window->PumpEvents(); // what the display itself told the new window
    engine::ApplicationEvents::ResetForTests();
    // The callbacks hold a reference to this local vector, so they must not be called once the
    // test body has returned.
    std::vector<std::string> events;
    engine::ApplicationEvents::Subscribe({
        .onPause = [&](bool paused) { events.push_back(paused ? "pause" : "resume"); },
        .onFocus = [&](bool focused) { events.push_back(focused ? "focus" : "blur"); },
        .onQuit = nullptr,
    });
    auto send = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    send(SDL_WINDOWEVENT_MINIMIZED);
    // Pumped alone so that the paused state can be seen while it lasts; the events after it go
    // through in one batch, which must keep their order.
    window->PumpEvents();
    EXPECT_TRUE(engine::ApplicationEvents::isPaused());
    send(SDL_WINDOWEVENT_RESTORED);
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    send(SDL_WINDOWEVENT_HIDDEN);
    send(SDL_WINDOWEVENT_SHOWN);
    window->PumpEvents();
    // Losing focus gives blur then pause, and gaining it gives resume then focus, the mirror
    // order. Minimizing and hiding pause without a blur.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "blur", "pause", "resume", "focus", "pause",
                                                "resume"}));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // The checks above are EXPECTs, which do not return early, so this reset is reached even when
    // one fails.
    engine::ApplicationEvents::ResetForTests();
}

} // namespace
