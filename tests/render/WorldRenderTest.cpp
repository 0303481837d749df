/*
 * Renders world shapes through a scene camera into a real window and compares the saved picture
 * with the camera's own projection. The camera stands at (0, 10, -10) tilted 45 degrees down, so
 * it looks straight at the world origin, which lands in the middle of the screen. Tests place
 * shapes, run a frame, save a PNG and sample it where WorldToScreenPoint says a world point should
 * be. Painter and camera must therefore agree on the projection, and both count y from the bottom.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderSupport.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/Screen.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

class WorldRenderTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs these under Xvfb)";
        window = render::Window::Open(640, 360);
        ASSERT_NE(window, nullptr);
        window->AddPainter([](render::Painter& p) { render::WorldPainter::Paint(p); });
        auto& cam = SceneObject::Create("Main Camera");
        cam.transform().SetPosition({0, 10, -10});
        cam.transform().SetRotation(Quaternion::Euler(45, 0, 0));
        camera = &cam.AddComponent<Camera>();
    }
    void TearDown() override {
        window.reset();
        ui::Screen::Reset();
    }
    // Returns the component so that a test can go on to set its bar, lay it flat or deactivate its
    // object before the frame is drawn.
    WorldShape& Put(const std::string& name, Vector3 at, Color colour, float size) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPosition(at);
        auto& shape = object.AddComponent<WorldShape>();
        shape.colour = colour;
        shape.size = size;
        return shape;
    }
    std::unique_ptr<render::Window> window;
    Camera* camera = nullptr;
    testsupport::TempDir dir;
};

TEST_F(WorldRenderTest, ShapesStandWhereTheCameraProjectsThemWithTheirBars) {
    auto& hero = Put("hero", {0, 0, 0}, Color(0, 0, 1, 1), 1);
    hero.bar = 0.5f;
    Put("monster", {4, 0, 2}, Color(1, 0, 0, 1), 0.8f);
    auto& hidden = Put("hidden", {-4, 0, 2}, Color(0, 1, 0, 1), 0.8f);
    hidden.gameObject().SetActive(false);
    Frame();

    auto file = dir.path() / "world.png";
    ASSERT_TRUE(window->SaveScreenshot(file));
    auto shot = rendertest::ReadPng(file);
    ASSERT_EQ(shot.width, 640u);
    Vector3 h = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_EQ(shot.At(h.x, h.y)[2], 255) << "the hero's disc at the screen centre";
    Vector3 m = camera->WorldToScreenPoint({4, 0, 2});
    EXPECT_EQ(shot.At(m.x, m.y)[0], 255) << "the monster's disc";
    Vector3 g = camera->WorldToScreenPoint({-4, 0, 2});
    EXPECT_NE(shot.At(g.x, g.y)[1], 255) << "an inactive object is not drawn";
    // the hero's bar: half red, half dark, just above the disc
    Vector3 side = camera->WorldToScreenPoint(camera->transform().right());
    // The hero sits at the origin with size 1, so the camera's right vector, taken as a world
    // point, lies on the disc's edge. Its screen distance from the centre is the disc's radius in
    // pixels; with another position or size this would no longer hold.
    float r = std::hypot(side.x - h.x, side.y - h.y);
    float barY = h.y + r + 6;
    // With bar at 0.5 the fill ends above the hero's centre, so samples half a radius to the left
    // and right fall in the filled and the empty half.
    EXPECT_GT(shot.At(h.x - r * 0.5f, barY)[0], 180);
    EXPECT_LT(shot.At(h.x + r * 0.5f, barY)[0], 60);
}

TEST_F(WorldRenderTest, AFloorLiesFlatOnTheGroundInPerspective) {
    auto& floor = Put("floor", {0, 0, 0}, Color(0, 1, 0, 1), 3);
    floor.SetGround(true);
    Frame();
    auto file = dir.path() / "floor.png";
    ASSERT_TRUE(window->SaveScreenshot(file));
    auto shot = rendertest::ReadPng(file);
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The floor reaches 3 units from its centre, so 2.7 is just inside the far edge.
    Vector3 farInside = camera->WorldToScreenPoint({0, 0, 2.7f});
    Vector3 farEdge = camera->WorldToScreenPoint({0, 0, 3});
    Vector3 side = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_EQ(shot.At(farInside.x, farInside.y)[1], 255) << "inside its far edge";
    EXPECT_EQ(shot.At(side.x - 3, side.y)[1], 255) << "inside its side edge";
    // seen from above at a slant, the far edge comes nearer on the screen than the side edge
    ASSERT_LT(farEdge.y - centre.y, side.x - centre.x - 10);
    // The far edge is at about 0.6 of the side edge's distance: 2.12/16.26 = 0.13 against 3/14.14
    // = 0.21. This point is 4 pixels inside a circle of the side's radius, and the assertion above
    // keeps it more than 6 pixels beyond the flat floor.
    EXPECT_LT(shot.At(centre.x, centre.y + (side.x - centre.x) - 4)[1], 200) << "not a disc facing the camera";
}

TEST_F(WorldRenderTest, NothingButTheBackgroundWithoutACamera) {
    Put("hero", {0, 0, 0}, Color(0, 0, 1, 1), 1);
    // Deactivating the camera's object is enough to leave the world undrawn; the blue hero would
    // otherwise cover the pixel sampled at the screen's middle.
    camera->gameObject().SetActive(false);
    Frame();
    auto file = dir.path() / "empty.png";
    ASSERT_TRUE(window->SaveScreenshot(file));
    auto shot = rendertest::ReadPng(file);
    EXPECT_LT(shot.At(320, 180)[2], 60);
}

} // namespace
