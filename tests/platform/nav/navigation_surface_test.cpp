/*
 * Checks how obstacles cut their footprints out of a walkable floor and give the space back. One
 * fixture lays a floor before the test body runs, and the tests then add, move, disable or destroy
 * obstacles and ask whether given points can be walked on. The bare fixture leaves the floor out,
 * so that its tests can add obstacles first, replace the floor later or have no surface in the
 * scene at all.
 */
#include "platform/nav/navigation_surface.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/nav/nav_obstacle.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

constexpr float kSurfaceRadius = 0.25f;

class NavigationSurfaceTest : public EngineTest {
 protected:
  // The member initializer of surface runs before this body, so the component already exists when
  // the floor is set.
  NavigationSurfaceTest() { surface.SetFloor({{-10, -10, 10, 10}}, kSurfaceRadius); }

  // A 2 x 2 crate standing at `at`.
  NavMeshObstacle& Crate(glm::vec3 at, GameObject* parent = nullptr) {
    GameObject& crate = engine.CreateObject("crate", parent);
    crate.transform().setPosition(at);
    NavMeshObstacle& obstacle = crate.AddComponent<NavMeshObstacle>();
    // The size is set after the component was added, and the tests expect it to count without a
    // call to Refresh.
    obstacle.setSize({2, 1, 2});
    return obstacle;
  }

  bool IsWalkable(glm::vec3 p) const { return surface.surface()->IsWalkable(p); }

  NavigationSurface& surface = engine.CreateObject("floor").AddComponent<NavigationSurface>();
};

// One way for an obstacle to leave the surface, with the way to undo it where there is one.
struct LeaveCase {
  std::string name;
  std::function<void(Engine&, NavMeshObstacle&)> leave;
  std::function<void(NavMeshObstacle&)> comeBack;  // null: gone for good
};

class NavObstacleLeaving : public NavigationSurfaceTest,
                           public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(NavObstacleLeaving, BlocksWhileEnabledAndActiveAndFreesTheFloorWhenItGoes) {
  GameObject& room = engine.CreateObject("room");
  NavMeshObstacle& crate = Crate({3, 0, 3}, &room);
  // The crate reference must not be used once the object is destroyed; the handle can still be
  // asked, and tests false by then.
  Handle<NavMeshObstacle> handle(crate);
  ASSERT_TRUE(crate.IsOnSurface());
  EXPECT_FALSE(IsWalkable({3, 0, 3}));
  // The crate covers z from 2 to 4, and the radius of 0.25 moves its edge to 4.25, so 4.2 is still
  // blocked.
  EXPECT_FALSE(IsWalkable({3, 0, 4.2f})) << "the footprint is grown by the agent radius";

  GetParam().leave(engine, crate);
  engine.Step();
  EXPECT_TRUE(IsWalkable({3, 0, 3}));
  EXPECT_EQ(surface.obstacleCount(), 0u);

  if (!GetParam().comeBack) {
    EXPECT_FALSE(handle);
    return;
  }
  // No frame is stepped after this call, so the obstacle has to be back on the surface as soon as
  // it is enabled or active again.
  GetParam().comeBack(*handle);
  EXPECT_FALSE(IsWalkable({3, 0, 3}));
  EXPECT_EQ(surface.obstacleCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, NavObstacleLeaving,
    ::testing::Values(
        LeaveCase{"Disabled", [](Engine&, NavMeshObstacle& o) { o.setEnabled(false); },
                  [](NavMeshObstacle& o) { o.setEnabled(true); }},
        LeaveCase{"Deactivated",
                  [](Engine&, NavMeshObstacle& o) { o.gameObject().SetActive(false); },
                  [](NavMeshObstacle& o) { o.gameObject().SetActive(true); }},
        LeaveCase{"ParentDeactivated",
                  [](Engine&, NavMeshObstacle& o) {
                    // Relies on the test creating the crate under a parent; the obstacle's own
                    // object is not touched, only the one above it.
                    o.transform().parent()->gameObject().SetActive(false);
                  },
                  [](NavMeshObstacle& o) { o.transform().parent()->gameObject().SetActive(true); }},
        LeaveCase{"ObjectDestroyed",
                  [](Engine& e, NavMeshObstacle& o) { e.Destroy(o.gameObject()); }, nullptr},
        LeaveCase{"ComponentDestroyed", [](Engine& e, NavMeshObstacle& o) { e.Destroy(o); },
                  nullptr}),
    [](const ::testing::TestParamInfo<LeaveCase>& param) { return param.param.name; });

TEST_F(NavigationSurfaceTest, FootprintTurnsAndScalesWithItsObject) {
  GameObject& wall = engine.CreateObject("wall");
  wall.transform().setPosition({0, 0, 0});
  wall.transform().setEulerAngles({0, 90, 0});
  wall.transform().setLocalScale({2, 1, 1});
  NavMeshObstacle& obstacle = wall.AddComponent<NavMeshObstacle>();
  obstacle.setSize({3, 1, 0.5f});  // 6 long after the scale, then turned to lie along z

  // The wall reaches from -3 to 3 along z and, with the radius added, only 0.5 to either side
  // along x. Hence z = 2.5 is blocked and x = 2.5 is free.
  EXPECT_FALSE(IsWalkable({0, 0, 2.5f}));
  EXPECT_TRUE(IsWalkable({2.5f, 0, 0})) << "a wall that was not turned would block here";

  wall.transform().setPosition({5, 0, 0});
  EXPECT_FALSE(IsWalkable({0, 0, 2.5f})) << "the footprint is taken when it joins";
  // Moving the transform alone leaves the old footprint in place. Refresh has to drop that one and
  // take the new one, which is why both places are checked.
  obstacle.Refresh();
  EXPECT_TRUE(IsWalkable({0, 0, 2.5f}));
  EXPECT_FALSE(IsWalkable({5, 0, 2.5f}));
}

class NavigationSurfaceBare : public EngineTest {};

TEST_F(NavigationSurfaceBare, ObstaclesJoinAFloorSetLaterAndStayWhenItIsSetAgain) {
  NavigationSurface& late = engine.CreateObject("floor").AddComponent<NavigationSurface>();
  GameObject& crate = engine.CreateObject("crate");
  crate.AddComponent<NavMeshObstacle>().setSize({2, 1, 2});
  // There is no geometry before the first SetFloor, so callers have to expect null here.
  EXPECT_EQ(late.surface(), nullptr);

  late.SetFloor({{-5, -5, 5, 5}}, 0.5f);
  EXPECT_FALSE(late.surface()->IsWalkable({0, 0, 0}));
  // Kept only for comparing addresses: SetFloor puts another geometry in its place, so a pointer
  // from surface() should not be used across that call.
  const NavGeometry* first = late.surface();

  late.SetFloor({{-8, -8, 8, 8}}, 0.5f);
  EXPECT_NE(late.surface(), first);
  EXPECT_FALSE(late.surface()->IsWalkable({0, 0, 0}));
  // x = 7 is off the first floor, which ends at 5, but within the second even after 0.5 is taken
  // off its edge at 8.
  EXPECT_TRUE(late.surface()->IsWalkable({7, 0, 0}));
  engine.Destroy(crate);
  engine.Step();
  EXPECT_TRUE(late.surface()->IsWalkable({0, 0, 0})) << "its id survived the new floor";
}

// Stepping, refreshing and destroying must all cope with the lack of a surface; apart from the one
// check, the test passes by running to its end.
TEST_F(NavigationSurfaceBare, AnObstacleWithoutASurfaceInTheSceneDoesNothing) {
  GameObject& crate = engine.CreateObject("crate");
  NavMeshObstacle& obstacle = crate.AddComponent<NavMeshObstacle>();
  engine.Step();
  EXPECT_FALSE(obstacle.IsOnSurface());
  obstacle.Refresh();
  engine.Destroy(crate);
  engine.Step();
}

}  // namespace
}  // namespace sushi
