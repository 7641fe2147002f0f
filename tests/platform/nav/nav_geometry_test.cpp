#include "platform/nav/nav_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace sushi {
namespace {

constexpr float kGeometryRadius = 0.5f;

float PointDistance(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float PathLength(const std::vector<glm::vec3>& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) length += PointDistance(path[i - 1], path[i]);
  return length;
}

// How deep p lies inside the obstacle grown by `radius` (negative outside), with the library's
// trigonometry: an independent check of the surface's own geometry.
float DepthInside(glm::vec3 p, const NavObstacle& obstacle, float radius) {
  const double yaw = obstacle.yawDegrees * 3.14159265358979323846 / 180.0;
  const double dx = p.x - obstacle.centre.x;
  const double dz = p.z - obstacle.centre.z;
  const double localX = dx * std::cos(yaw) - dz * std::sin(yaw);
  const double localZ = dx * std::sin(yaw) + dz * std::cos(yaw);
  const double depthX = obstacle.halfExtents.x + radius - std::fabs(localX);
  const double depthZ = obstacle.halfExtents.z + radius - std::fabs(localZ);
  return static_cast<float>(std::min(depthX, depthZ));
}

// Samples every segment of the path each centimetre against the grown obstacles and the surface.
void ExpectPathStaysOut(const NavGeometry& surface, const std::vector<glm::vec3>& path,
                        const std::vector<NavObstacle>& obstacles) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int samples = std::max(1, static_cast<int>(PointDistance(path[i - 1], path[i]) / 0.01f));
    for (int s = 0; s <= samples; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(samples);
      const glm::vec3 p = path[i - 1] + (path[i] - path[i - 1]) * t;
      ASSERT_TRUE(surface.IsWalkable(p)) << "segment " << i << " at t=" << t;
      for (const NavObstacle& obstacle : obstacles) {
        ASSERT_LT(DepthInside(p, obstacle, surface.AgentRadius()), 1e-4f)
            << "segment " << i << " at t=" << t << " enters the obstacle";
      }
    }
  }
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

NavGeometry Square(float halfSide, float radius = kGeometryRadius) {
  return NavGeometry({{-halfSide, -halfSide, halfSide, halfSide}}, radius);
}

struct AroundCase {
  const char* name;
  NavObstacle obstacle;
};

class NavSurfaceAround : public ::testing::TestWithParam<AroundCase> {};

TEST_P(NavSurfaceAround, PathGoesAroundTheObstacleWithoutCrossingIt) {
  NavGeometry surface = Square(10.0f);
  const NavObstacle obstacle = GetParam().obstacle;
  surface.AddObstacle(obstacle);
  const glm::vec3 from{0.3f, 0.0f, -5.0f};
  const glm::vec3 to{-0.2f, 0.0f, 5.0f};

  const std::vector<glm::vec3> path = surface.FindPath(from, to);

  ASSERT_GE(path.size(), 3u) << "a straight path would cross the obstacle";
  EXPECT_EQ(path.front(), from);
  EXPECT_EQ(path.back(), to);
  ExpectPathStaysOut(surface, path, {obstacle});
  EXPECT_LT(PathLength(path), 1.6f * PointDistance(from, to)) << "no needless detour";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, NavSurfaceAround,
    ::testing::Values(AroundCase{"Wall", {{0, 0, 0}, {2.0f, 1, 0.25f}, 0.0f}},
                      AroundCase{"TurnedWall", {{0, 0, 0}, {2.0f, 1, 0.25f}, 30.0f}},
                      AroundCase{"QuarterTurnedPlank", {{0, 0, 0}, {0.1f, 1, 3.0f}, 90.0f}},
                      AroundCase{"Diamond", {{0.5f, 0, 0}, {1.0f, 1, 1.0f}, 45.0f}},
                      AroundCase{"PaperThin", {{0, 0, 0}, {3.0f, 1, 0.001f}, -10.0f}},
                      AroundCase{"OffCentre", {{1.5f, 0, 0.5f}, {2.0f, 1, 0.5f}, 0.0f}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(NavGeometry, PathAroundAWallIsTheShortestOne) {
  NavGeometry surface = Square(10.0f);
  surface.AddObstacle({{0, 0, 0}, {2.0f, 1, 0.25f}, 0.0f});  // grown: 2.5 by 0.75
  const std::vector<glm::vec3> path = surface.FindPath({0, 0, -5}, {0, 0, 5});
  // Around either end: to the corner, along the end face, and on.
  const float shortest = 2.0f * std::sqrt(2.5f * 2.5f + 4.25f * 4.25f) + 1.5f;
  EXPECT_NEAR(PathLength(path), shortest, 0.01f);
}

TEST(NavGeometry, PathCrossesTheSeamOfAbuttingFloorAreas) {
  // A hall and a corridor that meet at x = 0: shrinking each on its own would cut them apart.
  NavGeometry surface({{-10, -5, 0, 5}, {0, -2, 10, 2}}, kGeometryRadius);
  const std::vector<glm::vec3> path = surface.FindPath({-5, 0, 0}, {8, 0, 1});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), glm::vec3(8, 0, 1));
  ExpectPathStaysOut(surface, path, {});
}

TEST(NavGeometry, PathAroundTheInnerCornerOfAnLShapedFloor) {
  NavGeometry surface({{0, 0, 10, 2}, {0, 0, 2, 10}}, kGeometryRadius);
  const glm::vec3 from{9, 0, 1};
  const glm::vec3 to{1, 0, 9};
  const std::vector<glm::vec3> path = surface.FindPath(from, to);
  ASSERT_EQ(path.size(), 3u);
  ExpectNear(path[1], {1.5f, 0, 1.5f}, 0.01f);  // the inner corner, shrunk by the radius
  ExpectPathStaysOut(surface, path, {});
}

struct NearestCase {
  const char* name;
  glm::vec3 target;
  glm::vec3 expectedEnd;
};

class NavSurfaceUnreachableTarget : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NavSurfaceUnreachableTarget, PathEndsAtTheNearestReachablePoint) {
  NavGeometry surface = Square(5.0f);
  surface.AddObstacle({{0, 0, 2}, {1, 1, 1}, 0.0f});  // grown: x in [-1.5, 1.5], z in [0.5, 3.5]
  const std::vector<glm::vec3> path = surface.FindPath({0, 0, -3}, GetParam().target);
  ASSERT_GE(path.size(), 2u);
  ExpectNear(path.back(), GetParam().expectedEnd, 0.005f);
  EXPECT_TRUE(surface.IsWalkable(path.back()));
  ExpectPathStaysOut(surface, path, {{{0, 0, 2}, {1, 1, 1}, 0.0f}});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, NavSurfaceUnreachableTarget,
    ::testing::Values(
        NearestCase{"InsideObstacleNearItsNearFace", {0.2f, 0, 0.8f}, {0.2f, 0, 0.5f}},
        NearestCase{"InsideObstacleNearItsFarFace", {-0.3f, 0, 3.2f}, {-0.3f, 0, 3.5f}},
        NearestCase{"InsideObstacleNearItsSide", {1.3f, 0, 2.0f}, {1.5f, 0, 2.0f}},
        NearestCase{"BeyondTheFloorEdge", {8, 0, 2}, {4.5f, 0, 2}},
        NearestCase{"BeyondTheFloorCorner", {8, 0, -9}, {4.5f, 0, -4.5f}},
        NearestCase{"WithinTheRadiusOfTheEdge", {-4.8f, 0, 0}, {-4.5f, 0, 0}},
        NearestCase{"AboveTheFloor", {1, 3, -1}, {1, 0, -1}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(NavGeometry, TargetOnAnIslandEndsAtTheNearestPointOfTheStartsOwnFloor) {
  // Two floors 2 m apart (3 m once grown by the radius): nothing joins them.
  NavGeometry surface({{-10, -5, 0, 5}, {2, -5, 10, 5}}, kGeometryRadius);
  const glm::vec3 onIsland{6, 0, 1};
  const std::vector<glm::vec3> path = surface.FindPath({-5, 0, -2}, onIsland);
  ASSERT_GE(path.size(), 2u);
  ExpectNear(path.back(), {-0.5f, 0, 1}, 0.005f);
  ExpectPathStaysOut(surface, path, {});
  // The island itself is walkable, and the nearest point to a spot on it is that spot.
  EXPECT_TRUE(surface.IsWalkable(onIsland));
  EXPECT_EQ(surface.NearestPoint(onIsland), onIsland);
}

TEST(NavGeometry, TargetBehindAClosedRingEndsOnTheStartsSideOfTheRing) {
  NavGeometry surface = Square(10.0f);
  // A closed pen of four walls around the origin; the start is outside it.
  surface.AddObstacle({{0, 0, 3}, {3.2f, 1, 0.2f}, 0});
  surface.AddObstacle({{0, 0, -3}, {3.2f, 1, 0.2f}, 0});
  surface.AddObstacle({{3, 0, 0}, {0.2f, 1, 3.2f}, 0});
  surface.AddObstacle({{-3, 0, 0}, {0.2f, 1, 3.2f}, 0});
  const std::vector<glm::vec3> path = surface.FindPath({8, 0, 0.5f}, {0, 0, 0.5f});
  ASSERT_GE(path.size(), 2u);
  // The grown pen's outside runs at 3.7 from the centre; the north and south walls are nearer to
  // the target than the east one.
  ExpectNear(path.back(), {0, 0, 3.7f}, 0.005f);
}

TEST(NavGeometry, AddingAnObstacleBendsThePathAndRemovingItStraightensItAgain) {
  NavGeometry surface = Square(10.0f);
  const glm::vec3 from{0, 0, -5};
  const glm::vec3 to{0, 0, 5};
  ASSERT_EQ(surface.FindPath(from, to).size(), 2u);
  const std::uint32_t before = surface.Version();

  const NavObstacle counter{{0, 0, 0}, {3, 1, 0.5f}, 15.0f};
  const int id = surface.AddObstacle(counter);
  EXPECT_NE(surface.Version(), before);
  const std::vector<glm::vec3> around = surface.FindPath(from, to);
  EXPECT_GT(around.size(), 2u);
  ExpectPathStaysOut(surface, around, {counter});

  EXPECT_TRUE(surface.RemoveObstacle(id));
  EXPECT_EQ(surface.FindPath(from, to), (std::vector<glm::vec3>{from, to}));
  EXPECT_FALSE(surface.RemoveObstacle(id)) << "an id is removed once";
}

TEST(NavGeometry, ObstacleAppearingIsSeenAtOnceByPointTestsAndMoves) {
  NavGeometry surface = Square(10.0f);
  EXPECT_TRUE(surface.IsWalkable({0, 0, 0}));
  surface.AddObstacle({{0, 0, 0}, {1, 1, 1}, 0});
  EXPECT_FALSE(surface.IsWalkable({0, 0, 0}));
  EXPECT_FALSE(surface.IsWalkable({1.4f, 0, 0}));
  EXPECT_TRUE(surface.IsWalkable({1.6f, 0, 0}));
  EXPECT_LT(surface.MoveAlong({0, 0, -5}, {0, 0, 10}).z, -1.5f);
}

struct SlideCase {
  const char* name;
  glm::vec3 from;
  glm::vec3 offset;
  glm::vec3 expected;
};

class NavSurfaceSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(NavSurfaceSlide, MoveStopsAtTheEdgeAndSlidesAlongIt) {
  NavGeometry surface = Square(5.0f);              // walkable: [-4.5, 4.5] on both axes
  surface.AddObstacle({{0, 0, 0}, {1, 1, 1}, 0});  // grown: [-1.5, 1.5]
  const glm::vec3 moved = surface.MoveAlong(GetParam().from, GetParam().offset);
  ExpectNear(moved, GetParam().expected, 0.002f);
  EXPECT_TRUE(surface.IsWalkable(moved));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, NavSurfaceSlide,
    ::testing::Values(
        SlideCase{"FreeMove", {3, 0, 3}, {0.5f, 0, -0.25f}, {3.5f, 0, 2.75f}},
        SlideCase{"IntoTheEastWall", {4, 0, 0}, {2, 0, 1}, {4.5f, 0, 1}},
        SlideCase{"IntoTheWestWall", {-4, 0, 0}, {-2, 0, -1}, {-4.5f, 0, -1}},
        SlideCase{"IntoTheNorthWallAtAShallowAngle", {0, 0, 4.4f}, {3, 0, 0.5f}, {3, 0, 4.5f}},
        SlideCase{"StraightIntoTheWall", {0, 0, -4}, {0, 0, -3}, {0, 0, -4.5f}},
        SlideCase{"IntoACorner", {4, 0, 4}, {2, 0, 2}, {4.5f, 0, 4.5f}},
        SlideCase{"IntoAnObstacleFace", {-3, 0, 0.5f}, {3, 0, 1}, {-1.5f, 0, 1.5f}},
        SlideCase{"AlongAnObstacleAndPastItsCorner", {-3, 0, 0}, {3, 0, 2}, {-1.5f, 0, 2}},
        SlideCase{"StartingOnTheEdge", {4.5f, 0, 0}, {1, 0, 1}, {4.5f, 0, 1}},
        SlideCase{"StartingInsideTheObstacle", {1.2f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(NavGeometry, MoveSlidesAlongATurnedObstacleKeepingTheMoveAlongItsFace) {
  NavGeometry surface = Square(10.0f);
  const NavObstacle wall{{0, 0, 0}, {4, 1, 0.25f}, 30.0f};
  surface.AddObstacle(wall);
  // The wall's face normal and direction in x/z for a 30 degree turn.
  const glm::vec3 along{std::cos(0.5235988f), 0, -std::sin(0.5235988f)};
  const glm::vec3 normal{std::sin(0.5235988f), 0, std::cos(0.5235988f)};
  const glm::vec3 from = -normal * 2.0f;
  const glm::vec3 offset = normal * 3.0f + along * 1.0f;
  const glm::vec3 moved = surface.MoveAlong(from, offset);
  EXPECT_NEAR(glm::dot(moved, along), 1.0f, 0.002f);
  EXPECT_NEAR(glm::dot(moved, normal), -0.75f, 0.002f);
  EXPECT_LT(DepthInside(moved, wall, kGeometryRadius), 0.0f);
}

struct ThinCase {
  const char* name;
  float radius;
  glm::vec3 offset;
};

class NavSurfaceThinWall : public ::testing::TestWithParam<ThinCase> {};

TEST_P(NavSurfaceThinWall, MoveNeverPassesThroughIt) {
  NavGeometry surface = Square(10.0f, GetParam().radius);
  surface.AddObstacle({{0, 0, 0}, {20, 1, 0.002f}, 0.0f});  // 4 mm thick, across the whole floor
  const glm::vec3 from{0, 0, -1};
  const glm::vec3 moved = surface.MoveAlong(from, GetParam().offset);
  EXPECT_LT(moved.z, -0.002f - GetParam().radius);
  EXPECT_TRUE(surface.IsWalkable(moved));
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, NavSurfaceThinWall,
    ::testing::Values(ThinCase{"ZeroRadiusShortStep", 0.0f, {0, 0, 1.5f}},
                      ThinCase{"ZeroRadiusHugeStep", 0.0f, {0, 0, 1000}},
                      ThinCase{"ZeroRadiusHugeSlantedStep", 0.0f, {300, 0, 1000}},
                      ThinCase{"ZeroRadiusGrazingStep", 0.0f, {1000, 0, 1.0001f}},
                      ThinCase{"AgentRadiusHugeStep", 0.3f, {0.01f, 0, 1e6f}},
                      ThinCase{"AgentRadiusExactlyToTheFace", 0.3f, {0, 0, 0.698f}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(NavGeometry, TurnedThinWallStopsMovesFromEitherSide) {
  NavGeometry surface = Square(10.0f, 0.0f);
  surface.AddObstacle({{0, 0, 0}, {30, 1, 0.001f}, 37.0f});
  const glm::vec3 normal{std::sin(0.6457718f), 0, std::cos(0.6457718f)};
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 from = normal * (side * 0.5f);
    const glm::vec3 moved = surface.MoveAlong(from, normal * (-side * 500.0f) + glm::vec3(3, 0, 1));
    EXPECT_GT(glm::dot(moved, normal) * side, 0.0f) << "from side " << side;
  }
}

TEST(NavGeometry, NearestPointAndWalkability) {
  NavGeometry surface = Square(5.0f);
  surface.AddObstacle({{2, 0, 2}, {0.5f, 1, 0.5f}, 45.0f});  // grown: faces 1 from its centre
  EXPECT_TRUE(surface.IsWalkable({0, 0, 0}));
  EXPECT_TRUE(surface.IsWalkable({4.5f, 0, 4.5f}));  // the edge itself is walkable
  EXPECT_FALSE(surface.IsWalkable({4.51f, 0, 0}));
  EXPECT_FALSE(surface.IsWalkable({2, 0, 2}));
  EXPECT_EQ(surface.NearestPoint({1, 7, -1}), glm::vec3(1, 0, -1));
  // 0.1 off the centre along x is 0.1 × cos 45° toward two faces: out through one of them.
  const glm::vec3 inside{2.1f, 0, 2.0f};
  const glm::vec3 pushedOut = surface.NearestPoint(inside);
  EXPECT_TRUE(surface.IsWalkable(pushedOut));
  EXPECT_NEAR(PointDistance(pushedOut, inside), 1.0f - 0.1f * std::sqrt(0.5f), 0.002f);
}

class NavSurfaceNearestOnAnLShapedFloor : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NavSurfaceNearestOnAnLShapedFloor, IsOnTheFloorNotInItsGap) {
  // Two arms 2 wide; shrunk by the radius they are walkable up to 1.5 from the outer edges.
  NavGeometry surface({{0, 0, 10, 2}, {0, 0, 2, 10}}, kGeometryRadius);
  const glm::vec3 nearest = surface.NearestPoint(GetParam().target);
  ExpectNear(nearest, GetParam().expectedEnd, 0.002f);
  EXPECT_TRUE(surface.IsWalkable(nearest));
}

INSTANTIATE_TEST_SUITE_P(
    Points, NavSurfaceNearestOnAnLShapedFloor,
    ::testing::Values(NearestCase{"InTheGapNearTheLowerArm", {6, 0, 5}, {6, 0, 1.5f}},
                      NearestCase{"InTheGapNearTheLeftArm", {5, 0, 7}, {1.5f, 0, 7}},
                      NearestCase{"InTheGapsFarCorner", {9, 0, 8}, {9, 0, 1.5f}},
                      NearestCase{"BeyondTheGapsFarCorner", {12, 0, 11}, {9.5f, 0, 1.5f}},
                      NearestCase{"JustPastTheInnerCorner", {1.7f, 0, 1.6f}, {1.7f, 0, 1.5f}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(NavGeometry, FloorNarrowerThanTheAgentIsNotWalkable) {
  NavGeometry surface({{0, 0, 0.8f, 10}}, kGeometryRadius);
  EXPECT_FALSE(surface.IsWalkable({0.4f, 0, 5}));
  EXPECT_TRUE(surface.FindPath({0.4f, 0, 1}, {0.4f, 0, 9}).empty());
  EXPECT_EQ(surface.MoveAlong({0.4f, 0, 1}, {0, 0, 1}), glm::vec3(0.4f, 0, 1));
}

// A restaurant-like layout used for the determinism checks.
NavGeometry Restaurant() {
  NavGeometry surface({{-15, -10, 15, 10}, {15, -3, 25, 3}, {-5, 10, 5, 16}}, 0.4f);
  for (int i = 0; i < 6; ++i) {
    surface.AddObstacle({{-10.0f + 4.0f * static_cast<float>(i), 0, 2},
                         {1.2f, 0.5f, 0.4f},
                         static_cast<float>(i * 17)});
  }
  surface.AddObstacle({{0, 0, -5}, {6, 1, 0.3f}, 0});
  surface.AddObstacle({{18, 0, 0}, {0.5f, 1, 1.5f}, 10});
  return surface;
}

std::vector<glm::vec3> RestaurantRun(NavGeometry& surface) {
  std::vector<glm::vec3> points;
  const glm::vec3 targets[] = {{22, 0, 1}, {0, 0, 14}, {-12, 0, 8}, {-8, 0, 2.2f}, {30, 0, 30}};
  glm::vec3 from{-13, 0, -8};
  for (const glm::vec3& to : targets) {
    const std::vector<glm::vec3> path = surface.FindPath(from, to);
    points.insert(points.end(), path.begin(), path.end());
    from = path.back();
  }
  glm::vec3 walker{-13, 0, -8};
  for (int i = 0; i < 200; ++i) {
    const float a = static_cast<float>(i) * 0.37f;
    walker = surface.MoveAlong(walker, {0.3f + 0.2f * static_cast<float>(i % 7), 0,
                                        0.25f * static_cast<float>((i % 5) - 2) + a * 0.001f});
    points.push_back(walker);
  }
  return points;
}

bool SameBits(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)) == 0;
}

TEST(NavGeometry, SameInputsGiveBitIdenticalPathsAndMoves) {
  NavGeometry first = Restaurant();
  NavGeometry second = Restaurant();
  EXPECT_TRUE(SameBits(RestaurantRun(first), RestaurantRun(second)));
}

TEST(NavGeometry, PathsDependOnTheCurrentObstaclesNotOnTheirHistory) {
  NavGeometry plain = Restaurant();
  NavGeometry churned = Restaurant();
  const std::vector<glm::vec3> before = RestaurantRun(churned);
  const int a = churned.AddObstacle({{-3, 0, 7}, {2, 1, 2}, 5});
  const int b = churned.AddObstacle({{10, 0, -6}, {1, 1, 3}, 80});
  churned.FindPath({-13, 0, -8}, {22, 0, 1});
  churned.RemoveObstacle(b);
  churned.RemoveObstacle(a);
  EXPECT_TRUE(SameBits(RestaurantRun(plain), RestaurantRun(churned)));
  EXPECT_TRUE(SameBits(before, RestaurantRun(churned)));
}

// Every build of the game (native, browser) must print the same number here. If only one build
// differs, some float operation is not reproducible there; if an intended change of the algorithm
// moves it, record the new value from a native run.
std::uint64_t Checksum(const std::vector<glm::vec3>& points) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const glm::vec3& p : points) {
    for (int i = 0; i < 3; ++i) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &p[i], sizeof bits);
      hash = (hash ^ bits) * 1099511628211ull;
    }
  }
  return hash;
}

TEST(NavGeometry, RestaurantRunMatchesTheRecordedChecksum) {
  NavGeometry surface = Restaurant();
  EXPECT_EQ(Checksum(RestaurantRun(surface)), 5857518495990674781ull);
}

// Random rooms of turned boxes, the same on every run.
struct RandomLayout {
  std::vector<NavObstacle> obstacles;
};

RandomLayout MakeLayout(std::uint32_t seed, int count, float half = 9.0f) {
  std::mt19937 engine(seed);
  const auto draw = [&](float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(engine);
  };
  RandomLayout layout;
  for (int i = 0; i < count; ++i) {
    layout.obstacles.push_back({{draw(-half, half), 0, draw(-half, half)},
                                {draw(0.2f, 2.5f), 1, draw(0.1f, 1.5f)},
                                draw(0, 360)});
  }
  return layout;
}

// The shortest walk by brute force: Dijkstra over every corner of every grown box, each pair joined
// when the surface says it is straight-walkable, with no pruning of any kind.
float BruteForceLength(const NavGeometry& surface, const RandomLayout& layout, glm::vec3 from,
                       glm::vec3 to) {
  std::vector<glm::vec3> points{from, to};
  const float outset = 0.002f;
  for (const NavObstacle& o : layout.obstacles) {
    const double yaw = o.yawDegrees * 3.14159265358979323846 / 180.0;
    const glm::vec2 axisX(static_cast<float>(std::cos(yaw)), static_cast<float>(-std::sin(yaw)));
    const glm::vec2 axisZ(static_cast<float>(std::sin(yaw)), static_cast<float>(std::cos(yaw)));
    const float hx = o.halfExtents.x + kGeometryRadius + outset;
    const float hz = o.halfExtents.z + kGeometryRadius + outset;
    for (const glm::vec2 sign :
         {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
      const glm::vec2 p =
          glm::vec2(o.centre.x, o.centre.z) + axisX * (sign.x * hx) + axisZ * (sign.y * hz);
      if (surface.IsWalkable({p.x, 0, p.y})) points.push_back({p.x, 0, p.y});
    }
  }
  std::vector<float> best(points.size(), std::numeric_limits<float>::infinity());
  std::vector<bool> done(points.size(), false);
  best[0] = 0.0f;
  for (;;) {
    std::size_t current = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!done[i] && best[i] < std::numeric_limits<float>::infinity() &&
          (current == points.size() || best[i] < best[current])) {
        current = i;
      }
    }
    if (current == points.size() || current == 1) break;
    done[current] = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (done[i] || !surface.IsStraightWalkable(points[current], points[i])) continue;
      best[i] = std::min(best[i], best[current] + PointDistance(points[current], points[i]));
    }
  }
  return best[1];
}

// Small rooms, and wide floors with many boxes (where a start has many corners to look at and A*
// asks about them only as it reaches them).
TEST(NavGeometry, PathsAreAsShortAsABruteForceSearchFindsOnRandomLayouts) {
  struct Floor {
    int obstacles;
    float half;
    std::uint32_t seeds;
    int queries;
  };
  int compared = 0;
  for (const Floor& floor : {Floor{14, 12, 12, 12}, Floor{70, 20, 3, 8}}) {
    for (std::uint32_t seed = 1; seed <= floor.seeds; ++seed) {
      SCOPED_TRACE(seed);
      const RandomLayout layout = MakeLayout(seed, floor.obstacles, floor.half - 3.0f);
      NavGeometry surface({{-floor.half, -floor.half, floor.half, floor.half}}, kGeometryRadius);
      for (const NavObstacle& obstacle : layout.obstacles) surface.AddObstacle(obstacle);
      std::mt19937 engine(seed * 31);
      std::uniform_real_distribution<float> coordinate(-floor.half + 0.6f, floor.half - 0.6f);
      for (int query = 0; query < floor.queries; ++query) {
        const glm::vec3 from{coordinate(engine), 0, coordinate(engine)};
        const glm::vec3 to{coordinate(engine), 0, coordinate(engine)};
        if (!surface.IsWalkable(from) || !surface.IsWalkable(to)) continue;
        const std::vector<glm::vec3> path = surface.FindPath(from, to);
        if (path.back() != to) continue;  // a closed-off part: not a question of length
        const float brute = BruteForceLength(surface, layout, from, to);
        ASSERT_LT(brute, std::numeric_limits<float>::infinity());
        // The brute force's corners are computed apart, to a few micrometres of the surface's own.
        EXPECT_NEAR(PathLength(path), brute, 1e-3f + 1e-4f * brute);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 70);
}

// Obstacles added one by one after the graph was built (a purchase at a time) give the very paths,
// to the bit, of a surface built with all of them at once; a removal between them as well.
TEST(NavGeometry, ObstaclesAddedAfterABuildGiveTheSamePathsAsAFullBuild) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    const RandomLayout layout = MakeLayout(seed + 100, 24);
    NavGeometry grown({{-12, -12, 12, 12}}, kGeometryRadius);
    std::vector<int> ids;
    for (std::size_t i = 0; i < 8; ++i) ids.push_back(grown.AddObstacle(layout.obstacles[i]));
    grown.Rebuild();
    const int extra = grown.AddObstacle({{0, 0, 0}, {1, 1, 1}, 30});
    for (std::size_t i = 8; i < layout.obstacles.size(); ++i) {
      grown.AddObstacle(layout.obstacles[i]);
      if (i % 3 == 0) grown.FindPath({-11, 0, -11}, {11, 0, 11});  // worked in now, or later
      if (i == 15) grown.RemoveObstacle(extra);                    // added since the build
    }
    NavGeometry whole({{-12, -12, 12, 12}}, kGeometryRadius);
    for (const NavObstacle& obstacle : layout.obstacles) whole.AddObstacle(obstacle);
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> coordinate(-11.5f, 11.5f);
    for (int query = 0; query < 30; ++query) {
      const glm::vec3 from{coordinate(engine), 0, coordinate(engine)};
      const glm::vec3 to{coordinate(engine), 0, coordinate(engine)};
      EXPECT_TRUE(SameBits(grown.FindPath(from, to), whole.FindPath(from, to))) << query;
    }
  }
}

// A lattice of equal boxes 3 m apart, where many paths are exactly as long as others (or differ
// only by rounding), and a pen closed off in the floor's corner.
NavGeometry LatticeWithAPen(int side, float yawDegrees, float radius) {
  const float half = 1.5f * static_cast<float>(side) + 3.0f;
  NavGeometry surface({{-half, -half, half, half}}, radius);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const float x = 1.5f + 3.0f * static_cast<float>(i - side / 2);
      const float z = 1.5f + 3.0f * static_cast<float>(j - side / 2);
      surface.AddObstacle({{x, 0, z}, {0.5f, 1, 0.5f}, yawDegrees});
    }
  }
  surface.AddObstacle({{half - 3, 0, half - 1}, {0.1f, 1, 2.5f}, 0});
  surface.AddObstacle({{half - 1, 0, half - 3}, {2.5f, 1, 0.1f}, 0});
  return surface;
}

// A surface whose graph knows every link gives the very paths of fresh surfaces, each of which
// tests a link only when its search takes that step; ties between equally long paths included.
TEST(NavGeometry, PathsAreTheSameWhetherTheLinksAreKnownOrFoundOnTheWay) {
  struct Lattice {
    const char* name;
    int side;
    float yawDegrees;
    float radius;
  };
  for (const Lattice& lattice :
       {Lattice{"Squares", 6, 0.0f, 0.5f}, Lattice{"Diamonds", 6, 45.0f, 0.25f},
        Lattice{"ZeroRadius", 6, 0.0f, 0.0f}, Lattice{"WideSquares", 14, 0.0f, 0.5f},
        Lattice{"WideQuarterTurned", 14, 90.0f, 0.5f}}) {
    SCOPED_TRACE(lattice.name);
    NavGeometry known = LatticeWithAPen(lattice.side, lattice.yawDegrees, lattice.radius);
    const float half = 1.5f * static_cast<float>(lattice.side) + 3.0f;
    // To find the nearest point it can reach, a walk into the pen looks at every link outside it.
    const glm::vec3 inThePen{half - 1, 0, half - 1};
    ASSERT_NE(known.FindPath({1 - half, 0, 1 - half}, inThePen).back(), inThePen);
    std::mt19937 engine(7);
    // On the lattice's lines and between them, outside the pen.
    std::uniform_int_distribution<int> halfMetre(static_cast<int>(2 - 2 * half),
                                                 static_cast<int>(2 * half - 8));
    const auto draw = [&] {
      return glm::vec3(0.5f * static_cast<float>(halfMetre(engine)), 0,
                       0.5f * static_cast<float>(halfMetre(engine)));
    };
    for (int query = 0; query < 40; ++query) {
      const glm::vec3 from = draw();
      const glm::vec3 to = draw();
      NavGeometry fresh = LatticeWithAPen(lattice.side, lattice.yawDegrees, lattice.radius);
      EXPECT_TRUE(SameBits(known.FindPath(from, to), fresh.FindPath(from, to))) << query;
    }
  }
}

// Like the restaurant's run, for a field where paths tie: of two equally good steps to a corner the
// search must keep the same one on every build, also where the lengths differ only by rounding.
TEST(NavGeometry, LatticeRunMatchesTheRecordedChecksum) {
  NavGeometry surface = LatticeWithAPen(14, 0.0f, 0.5f);
  std::mt19937 engine(3);
  std::uniform_int_distribution<int> halfMetre(-48, 40);
  std::vector<glm::vec3> points;
  for (int query = 0; query < 200; ++query) {
    const glm::vec3 from(0.5f * static_cast<float>(halfMetre(engine)), 0,
                         0.5f * static_cast<float>(halfMetre(engine)));
    const std::vector<glm::vec3> path = surface.FindPath(from, -from);
    points.insert(points.end(), path.begin(), path.end());
  }
  EXPECT_EQ(Checksum(points), 1569062939585181042ull);
}

}  // namespace
}  // namespace sushi
