/*
 * Tests walking agents, the camera's projection and ray casts in small scenes with hand-checked
 * numbers. Agents are moved by calling Advance with a time in seconds, so no frames are needed.
 * The floor tests change one WorldShape step by step and ask NavAgent again after each change, so
 * the order of those steps matters.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/NavAgent.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

class NavCameraTest : public testsupport::TestWorld {
protected:
    // The screen size outlives a test, so it is put back for whatever runs next.
    ~NavCameraTest() override { ui::Screen::Reset(); }
};

TEST_F(NavCameraTest, AgentWalksOnTheGroundAndStopsAtTheStoppingDistance) {
    auto& hero = SceneObject::Create("hero");
    hero.transform().SetPosition({0, 1, 0});
    auto& agent = hero.AddComponent<NavAgent>();
    agent.speed = 8;
    agent.stoppingDistance = 2;
    agent.SetDestination({10, 0, 0});
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 10);
    // Half a second at speed 8 covers 4 units.
    agent.Advance(0.5f);
    EXPECT_FLOAT_EQ(hero.transform().position().x, 4);
    EXPECT_FLOAT_EQ(hero.transform().position().y, 1) << "height is kept";
    // Five seconds would cover 40 units, but the agent halts 2 short of the destination at 10, so
    // at x 8.
    agent.Advance(5);
    EXPECT_FLOAT_EQ(hero.transform().position().x, 8);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 2);
    // Warp drops the destination as well as moving the agent, so the Advance that follows leaves
    // it in place.
    agent.Warp({-3, 0, 0});
    EXPECT_FALSE(agent.hasPath());
    agent.Advance(1);
    EXPECT_FLOAT_EQ(hero.transform().position().x, -3);
}

TEST_F(NavCameraTest, AgentsStayOnTheMapsFloorAndMayWalkBackOntoIt) {
    auto& map = SceneObject::Create("Map");
    map.transform().SetPosition({10, 0, 0});
    auto& floor = SceneObject::Create("Ground", &map).AddComponent<WorldShape>();
    floor.SetGround(true);
    floor.size = 5; // a disc around (10, 0, 0)
    auto& standing = SceneObject::Create("Pillar").AddComponent<WorldShape>();
    standing.size = 50; // a standing shape is no floor

    auto& hero = SceneObject::Create("hero");
    hero.transform().SetPosition({10, 0, 0});
    auto& agent = hero.AddComponent<NavAgent>();
    agent.speed = 8;
    // The disc reaches from its centre at x 10 to x 15, so 40 is pulled back to 15.
    agent.SetDestination({40, 0, 0});
    EXPECT_FLOAT_EQ(agent.destination().x, 15) << "a destination off the floor moves to its edge";
    agent.Advance(10);
    EXPECT_NEAR(hero.transform().position().x, 15, 1e-4);
    EXPECT_NEAR(agent.remainingDistance(), 0, 1e-4);

    // the map loads under a destination set before: the step stops at the edge
    floor.size = 2;
    agent.Warp({10, 0, 0});
    // The floor is wide while the destination is set, so z 30 is kept. It then shrinks to 2, and
    // only the step itself can hold the agent at the edge.
    floor.size = 50;
    agent.SetDestination({10, 0, 30});
    floor.size = 2;
    agent.Advance(10);
    EXPECT_NEAR(hero.transform().position().z, 2, 1e-4);
    EXPECT_TRUE(NavAgent::IsWalkable(hero.transform().position()));

    // placed off the floor, it may walk back on
    agent.Warp({30, 0, 0});
    agent.SetDestination({10, 0, 0});
    // One second at speed 8 goes from 30 to 22, which is still outside the disc. Pulling each step
    // onto the floor would have jumped to 12 instead.
    agent.Advance(1);
    EXPECT_NEAR(hero.transform().position().x, 22, 1e-4);

    // a square floor bounds by its sides; with no floor the ground is open
    floor.kind = WorldShape::Kind::Box;
    // The box spans 2 to each side of (10, 0, 0), so x ends at 12 and z at 2. A disc would have
    // given a point nearer the centre on both axes.
    const Vector3 corner = NavAgent::NearestWalkable({20, 3, 20});
    EXPECT_FLOAT_EQ(corner.x, 12);
    EXPECT_FLOAT_EQ(corner.y, 3) << "height is kept";
    EXPECT_FLOAT_EQ(corner.z, 2);
    // a shape is floor while it is ground and shown: made ground, shown again, or no longer ground
    standing.SetGround(true);
    // Two floors count now, and the nearer edge wins: 50 on the pillar's disc is closer to 80 than
    // 12 on the map.
    EXPECT_FLOAT_EQ(NavAgent::NearestWalkable({80, 0, 0}).x, 50) << "the pillar's disc is walkable now";
    standing.SetGround(false);
    EXPECT_FLOAT_EQ(NavAgent::NearestWalkable({80, 0, 0}).x, 12);
    // Hiding the parent hides the floor too, and with no floor left the point comes back
    // unchanged.
    map.SetActive(false);
    EXPECT_FLOAT_EQ(NavAgent::NearestWalkable({40, 0, 0}).x, 40);
    map.SetActive(true);
    EXPECT_FLOAT_EQ(NavAgent::NearestWalkable({40, 0, 0}).x, 12);
    floor.SetGround(false);
    EXPECT_FLOAT_EQ(NavAgent::NearestWalkable({40, 0, 0}).x, 40);
}

TEST_F(NavCameraTest, ScreenRayHitsTheGroundWhereTheWorldPointProjects) {
    ui::Screen::SetSize(1280, 720);
    auto& object = SceneObject::Create("camera");
    object.transform().SetPosition({0, 10, -10});
    // Ten up, ten back and pitched down by 45 degrees, the view axis passes through the origin.
    object.transform().SetRotation(Quaternion::Euler(45, 0, 0));
    auto& camera = object.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera);

    const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 0, 5}};
    // Goes there and back: world point to screen, then a ray from that pixel down to the ground,
    // which must meet the same spot.
    for (Vector3 world : points) {
        Vector3 screen = camera.WorldToScreenPoint(world);
        // A positive z means the point is in front of the camera.
        EXPECT_GT(screen.z, 0);
        Vector3 ground;
        ASSERT_TRUE(Physics::RaycastGround(camera.ScreenPointToRay({screen.x, screen.y}), ground));
        EXPECT_NEAR(ground.x, world.x, 1e-3f);
        EXPECT_NEAR(ground.z, world.z, 1e-3f);
    }
    Vector3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f) << "the camera looks at the origin";
    object.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(NavCameraTest, RaycastFindsTheNearestColliderInTheMask) {
    auto& near = SceneObject::Create("near");
    near.transform().SetPosition({0, 0, 5});
    auto& nearSphere = near.AddComponent<SphereCollider>();
    nearSphere.layer = 3;
    auto& far = SceneObject::Create("far");
    far.transform().SetPosition({0, 0, 10});
    auto& farBox = far.AddComponent<BoxCollider>();

    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, &nearSphere);
    // The centre is 5 away and the sphere's surface is met half a unit earlier.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    // The mask has only the bit of layer 0, so the ray passes the sphere on layer 3 and meets the
    // box at 10 - 0.5.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, 1u << 0));
    EXPECT_EQ(hit.collider, &farBox);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    // The nearest surface is at 4.5, beyond the length of 4 given here.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 4));
    EXPECT_FALSE(Physics::Raycast({{5, 0, 0}, {0, 0, 1}}, hit));
}

} // namespace
