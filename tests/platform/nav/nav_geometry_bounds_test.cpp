#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nav/nav_geometry.h"

namespace sushi {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

const std::vector<NavFloorArea> kRoom = {{-5.0f, -5.0f, 5.0f, 5.0f}};

// Obstacles whose numbers are finite or not, but whose grown corners the surface cannot hold: the
// sums of them overflow, and NaN would reach the box grid.
struct UnholdableObstacle {
  const char* what;
  NavObstacle obstacle;
  const char* message;  // what a debug build stops with
};

const std::vector<UnholdableObstacle> kUnholdableObstacles = {
    {"a size near the float's limit",
     {{0.0f, 0.0f, 0.0f}, {1.5e38f, 0.5f, 1.5e38f}, 45.0f},
     "the obstacle at \\[0, 0, 0\\] with half extents \\[1.5e\\+38, 0.5, 1.5e\\+38\\], turned 45"},
    {"a position far off",
     {{1e30f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, 0.0f},
     "the obstacle at \\[1e\\+30, 0, 0\\]"},
    {"an infinite position",
     {{0.0f, 0.0f, kInfinity}, {0.5f, 0.5f, 0.5f}, 0.0f},
     "the obstacle at \\[0, 0, inf\\]"},
    {"a NaN size", {{0.0f, 0.0f, 0.0f}, {kNaN, 0.5f, 0.5f}, 0.0f}, "half extents \\[nan"},
    {"a NaN turn", {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, kNaN}, "turned nan degrees"},
};

const std::vector<NavFloorArea> kUnholdableAreas = {
    {-1e30f, -5.0f, 1e30f, 5.0f},
    {-5.0f, -5.0f, kInfinity, 5.0f},
    {kNaN, -5.0f, 5.0f, 5.0f},
};

#ifndef NDEBUG

// In a debug build, geometry the surface cannot hold stops the program with what was given.
TEST(NavGeometryBoundsDeathTest, AnUnholdableObstacleStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const UnholdableObstacle& c : kUnholdableObstacles) {
    SCOPED_TRACE(c.what);
    NavGeometry surface(kRoom, 0.5f);
    EXPECT_DEATH(surface.AddObstacle(c.obstacle), c.message);
  }
}

TEST(NavGeometryBoundsDeathTest, AnUnholdableFloorOrRadiusStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(NavGeometry({kUnholdableAreas[0]}, 0.5f),
               "the floor area \\[-1e\\+30, -5, 1e\\+30, 5\\] is past 1e\\+06 units");
  EXPECT_DEATH(NavGeometry({kUnholdableAreas[1]}, 0.5f), "the floor area \\[-5, -5, inf, 5\\]");
  EXPECT_DEATH(NavGeometry({kUnholdableAreas[2]}, 0.5f), "the floor area \\[nan");
  EXPECT_DEATH(NavGeometry(kRoom, kNaN), "the agent radius nan");
  EXPECT_DEATH(NavGeometry(kRoom, 1e30f), "the agent radius 1e\\+30");
}

#else

// In a release build the surface leaves such geometry out, and every query goes on as before.
TEST(NavGeometryBounds, AnUnholdableObstacleIsLeftOut) {
  for (const UnholdableObstacle& c : kUnholdableObstacles) {
    SCOPED_TRACE(c.what);
    NavGeometry surface(kRoom, 0.5f);
    const std::uint32_t version = surface.Version();
    const int id = surface.AddObstacle(c.obstacle);
    EXPECT_EQ(surface.Version(), version);
    EXPECT_FALSE(surface.RemoveObstacle(id));
    EXPECT_TRUE(surface.IsWalkable({0.0f, 0.0f, 0.0f}));
    const std::vector<glm::vec3> path = surface.FindPath({-4, 0, -4}, {4, 0, 4});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path.back(), glm::vec3(4, 0, 4));
  }
}

TEST(NavGeometryBounds, AnUnholdableFloorAreaIsLeftOutAndAnUnholdableRadiusIsZero) {
  for (const NavFloorArea& area : kUnholdableAreas) {
    NavGeometry surface({kRoom[0], area}, 0.5f);
    EXPECT_TRUE(surface.IsWalkable({4.4f, 0.0f, 0.0f}));
    EXPECT_FALSE(surface.IsWalkable({6.0f, 0.0f, 0.0f}));
  }
  NavGeometry surface(kRoom, kNaN);
  EXPECT_EQ(surface.AgentRadius(), 0.0f);
  EXPECT_TRUE(surface.IsWalkable({4.9f, 0.0f, 0.0f}));
}

#endif

// What the surface holds, up to its bound, it holds as any other geometry.
TEST(NavGeometryBounds, GeometryUpToTheBoundIsHeld) {
  const float edge = NavGeometry::kMaxCoordinate;
  NavGeometry surface({{-edge, -10.0f, edge, 10.0f}}, 0.5f);
  const int id = surface.AddObstacle({{0.0f, 0.0f, 0.0f}, {edge - 1.0f, 0.5f, 1.0f}, 0.0f});
  EXPECT_FALSE(surface.IsWalkable({0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(surface.IsWalkable({0.0f, 0.0f, 5.0f}));
  EXPECT_TRUE(surface.RemoveObstacle(id));
}

}  // namespace
}  // namespace sushi
