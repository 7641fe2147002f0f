/*
 * Drives agents by hand, without an engine: a test places one, gives it a destination, steps it
 * frame by frame and reads back its position, speed, heading and path. Agent and test share one
 * surface, so an obstacle added or removed between two steps takes effect in the agent's next
 * step. The fixture records the position after each step, for checks over a whole walk. The last
 * tests run a crowd through a fixed script and compare the results bit for bit.
 */
#include "platform/nav/nav_agent_motion.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/nav/nav_geometry.h"

namespace sushi {
namespace {

constexpr float kStep = 1.0f / 60.0f;
// Given to the surface as well as to the agent: the agent's centre keeps this far from the edges,
// so on this floor it gets no further than 10 - 0.4 = 9.6.
constexpr float kRadius = 0.4f;

// A 20 by 20 floor and one agent on it, stepped at the headless frame rate.
class NavAgentMotionTest : public ::testing::Test {
 protected:
  NavAgentMotionTest() : surface_({{-10, -10, 10, 10}}, kRadius), agent_(&surface_, Settings()) {}

  static NavAgentSettings Settings() {
    NavAgentSettings settings;
    // The numbers expected in the tests follow from these: full speed covers 0.05 a frame and
    // takes 3 / 8 = 0.375 s to reach, and a turn makes 2 degrees a frame.
    settings.speed = 3.0f;
    settings.angularSpeed = 120.0f;
    settings.acceleration = 8.0f;
    settings.radius = kRadius;
    settings.stoppingDistance = 0.3f;
    return settings;
  }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      agent_.Step(kStep);
      positions_.push_back(agent_.Position());
    }
  }
  // Rounded, not cut off, as a quotient just under a whole number would lose a frame.
  void StepSeconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / kStep))); }

  // Steps until the game's arrival test holds (or the time runs out); returns the seconds taken.
  float WalkUntilArrived(float limitSeconds = 20.0f) {
    float seconds = 0.0f;
    // Tested before the first step, so an agent already there takes 0 seconds. The comparison is
    // strict: with a stopping distance of 0 it never holds and the walk runs to the limit.
    while (!(agent_.DistanceToDestination() < agent_.Settings().stoppingDistance) &&
           seconds < limitSeconds) {
      StepFrames(1);
      seconds += kStep;
    }
    return seconds;
  }

  // How deep p lies inside the obstacle grown by the radius (negative outside), computed apart
  // from the surface with the library's trigonometry.
  static float DepthInside(glm::vec3 p, const NavObstacle& obstacle) {
    const double yaw = obstacle.yawDegrees * 3.14159265358979323846 / 180.0;
    const double dx = p.x - obstacle.centre.x;
    const double dz = p.z - obstacle.centre.z;
    // Turns the offset into the obstacle's own axes; the smaller of the two margins is then
    // positive only when the point is inside on both. For an unturned box of half size 1, a point
    // 1.5 from the centre along x alone gives 1.4 - 1.5 = -0.1.
    const double localX = dx * std::cos(yaw) - dz * std::sin(yaw);
    const double localZ = dx * std::sin(yaw) + dz * std::cos(yaw);
    return static_cast<float>(std::min(obstacle.halfExtents.x + kRadius - std::fabs(localX),
                                       obstacle.halfExtents.z + kRadius - std::fabs(localZ)));
  }

  void ExpectNeverInside(const NavObstacle& obstacle) {
    for (std::size_t i = 0; i < positions_.size(); ++i) {
      // The small allowance is for rounding at the edge. Frames from before the obstacle appeared
      // count too, so a walk must start clear of it.
      ASSERT_LT(DepthInside(positions_[i], obstacle), 1e-4f) << "frame " << i;
    }
  }

  // Must stay declared above the agent, which is built with its address.
  NavGeometry surface_;
  NavAgentMotion agent_;
  std::vector<glm::vec3> positions_;
};

class NavAgentMotionStopping : public NavAgentMotionTest,
                               public ::testing::WithParamInterface<float> {};

TEST_P(NavAgentMotionStopping, ArrivesWithinTheStoppingDistanceAndStaysStopped) {
  agent_.Settings().stoppingDistance = GetParam();
  agent_.Warp({-6, 0, -6});
  agent_.SetDestination({5, 0, 4});

  const float seconds = WalkUntilArrived();

  EXPECT_LT(seconds, 10.0f);
  EXPECT_LT(agent_.DistanceToDestination(), GetParam());
  EXPECT_EQ(agent_.Velocity(), glm::vec3(0.0f));
  const glm::vec3 stoppedAt = agent_.Position();
  StepSeconds(1.0f);
  EXPECT_EQ(agent_.Position(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Distances, NavAgentMotionStopping,
                         ::testing::Values(0.05f, 0.3f, 1.0f, 4.0f));

TEST_F(NavAgentMotionTest, WithoutStoppingDistanceItEndsExactlyOnTheDestination) {
  agent_.Settings().stoppingDistance = 0.0f;
  agent_.SetDestination({3, 0, -2});
  StepSeconds(5.0f);
  EXPECT_EQ(agent_.Position(), glm::vec3(3, 0, -2));
  EXPECT_EQ(agent_.RemainingDistance(), 0.0f);
  EXPECT_EQ(agent_.Velocity(), glm::vec3(0.0f));
}

TEST_F(NavAgentMotionTest, SpeedsUpAtItsAccelerationToItsSpeed) {
  agent_.SetDestination({0, 0, 9});
  StepFrames(6);  // 0.1 s at 8 per second squared
  EXPECT_NEAR(glm::length(agent_.Velocity()), 0.8f, 1e-4f);
  StepSeconds(1.0f);
  EXPECT_NEAR(glm::length(agent_.Velocity()), 3.0f, 1e-4f);
  EXPECT_GT(agent_.Velocity().z, 0.0f);
}

TEST_F(NavAgentMotionTest, BrakesBeforeTheEndInsteadOfStoppingDead) {
  agent_.Settings().stoppingDistance = 0.0f;
  agent_.SetDestination({0, 0, 6});
  float fastest = 0.0f;
  float lastSpeed = 0.0f;
  for (int frame = 0; frame < 300 && agent_.RemainingDistance() > 0.0f; ++frame) {
    // Read before the step, so after the loop it holds the speed going into the final frame and
    // not the zero that follows.
    lastSpeed = glm::length(agent_.Velocity());
    fastest = std::max(fastest, lastSpeed);
    StepFrames(1);
  }
  EXPECT_FLOAT_EQ(fastest, 3.0f);
  EXPECT_LT(lastSpeed, 0.5f) << "the last moving frame is slow";
}

TEST_F(NavAgentMotionTest, TurnsTowardWhereItWalksAtItsAngularSpeed) {
  agent_.SetHeading(0.0f);            // facing +z
  agent_.SetDestination({-8, 0, 0});  // walking toward -x: heading 270, a left turn of 90
  StepFrames(1);
  // 0 - 2 wraps to 358: the agent turns the short way round, and 45 frames of 2 degrees bring it
  // to 270.
  EXPECT_NEAR(agent_.Heading(), 358.0f, 1e-3f);  // 120 degrees per second for one frame
  StepFrames(44);
  EXPECT_NEAR(agent_.Heading(), 270.0f, 1e-3f);
  StepFrames(10);
  EXPECT_NEAR(agent_.Heading(), 270.0f, 1e-3f) << "no overshoot";
}

TEST_F(NavAgentMotionTest, CreatedAtItsDestinationItArrivesWithoutMoving) {
  agent_.Settings().stoppingDistance = 0.5f;
  agent_.Warp({2, 0, 2});
  agent_.SetDestination({2, 0, 2});
  EXPECT_LT(agent_.DistanceToDestination(), 0.5f);
  StepFrames(1);
  EXPECT_EQ(agent_.Position(), glm::vec3(2, 0, 2));
}

TEST_F(NavAgentMotionTest, DistanceToTheDestinationIsStraightAndThreeDimensional) {
  agent_.Warp({1, 0, 1});
  agent_.SetDestination({1, 0.4f, 1});  // above the agent
  EXPECT_FLOAT_EQ(agent_.DistanceToDestination(), 0.4f);
  agent_.SetDestination({4, 0, 5});
  EXPECT_FLOAT_EQ(agent_.DistanceToDestination(), 5.0f);
}

TEST_F(NavAgentMotionTest, DisabledAgentNeitherStepsNorMoves) {
  agent_.Warp({-5, 0, 0});
  agent_.SetDestination({5, 0, 0});
  StepFrames(10);
  const glm::vec3 where = agent_.Position();
  agent_.SetEnabled(false);

  StepSeconds(2.0f);
  agent_.Move({0, 0, 3});

  EXPECT_FALSE(agent_.IsEnabled());
  EXPECT_EQ(agent_.Position(), where);
  EXPECT_EQ(agent_.Velocity(), glm::vec3(0.0f));
  agent_.SetEnabled(true);
  EXPECT_LT(WalkUntilArrived(), 10.0f) << "switched on again, it walks on";
}

TEST_F(NavAgentMotionTest, GoesAroundAnObstacleThatAppearsInItsWay) {
  agent_.Warp({0, 0, -7});
  agent_.SetDestination({0, 0, 7});
  StepSeconds(0.5f);
  const NavObstacle counter{{0, 0, 0}, {4, 1, 0.5f}, 10.0f};
  surface_.AddObstacle(counter);  // a counter revealed by a purchase

  StepFrames(1);
  // Two points make a straight way to the destination, so more than two mean a bend. One step is
  // enough, with no new SetDestination.
  EXPECT_GT(agent_.Path().size(), 2u) << "re-planned around the counter";
  EXPECT_LT(WalkUntilArrived(), 15.0f);
  ExpectNeverInside(counter);
}

TEST_F(NavAgentMotionTest, RemovingTheObstacleOpensTheDirectWayAgain) {
  const int id = surface_.AddObstacle({{0, 0, 0}, {4, 1, 0.5f}, 0.0f});
  agent_.Warp({0, 0, -7});
  agent_.SetDestination({0, 0, 7});
  StepFrames(1);
  ASSERT_GT(agent_.Path().size(), 2u);

  surface_.RemoveObstacle(id);
  StepFrames(1);

  ASSERT_EQ(agent_.Path().size(), 2u) << "heads straight on";
  EXPECT_EQ(agent_.Path().back(), glm::vec3(0, 0, 7));
  EXPECT_FLOAT_EQ(agent_.RemainingDistance(), agent_.DistanceToDestination());
}

TEST_F(NavAgentMotionTest, ObstacleAppearingOnTheAgentPutsItBesideTheObstacle) {
  agent_.Warp({0, 0, 0});
  agent_.SetDestination({0, 0, 8});
  const NavObstacle crate{{0.2f, 0, 0.1f}, {1, 1, 1}, 0.0f};
  surface_.AddObstacle(crate);
  // The grown crate reaches from -1.2 to 1.6 in x and from -1.3 to 1.5 in z, so the agent has to
  // shift by at least 1.2 in this one frame, where walking at full speed covers 0.05.
  StepFrames(1);
  EXPECT_TRUE(surface_.IsWalkable(agent_.Position()));
  EXPECT_LT(DepthInside(agent_.Position(), crate), 0.0f);
}

TEST_F(NavAgentMotionTest, UnreachableDestinationStopsAtTheNearestPointAndStaysUnarrived) {
  agent_.Warp({0, 0, 0});
  agent_.SetDestination({15, 0, 0});  // beyond the floor's edge
  StepSeconds(6.0f);
  EXPECT_NEAR(agent_.Position().x, 10.0f - kRadius, 0.002f);
  EXPECT_EQ(agent_.Velocity(), glm::vec3(0.0f));
  // It stands about 5.4 short, so a zero velocity alone does not mean that it arrived.
  EXPECT_GT(agent_.DistanceToDestination(), agent_.Settings().stoppingDistance);
}

TEST_F(NavAgentMotionTest, JoystickMoveSlidesAlongAWall) {
  agent_.Warp({9, 0, 0});
  // Each call asks for 0.05 on both axes. The wall at 9.6 stops x after about 12 calls, while z
  // still gets its full 60 * 0.05 = 3.
  for (int i = 0; i < 60; ++i) agent_.Move(glm::vec3(1, 0, 1) * (3.0f * kStep));
  EXPECT_NEAR(agent_.Position().x, 10.0f - kRadius, 0.002f);
  EXPECT_NEAR(agent_.Position().z, 3.0f, 1e-4f);
}

TEST_F(NavAgentMotionTest, WarpPutsItOnTheSurface) {
  surface_.AddObstacle({{5, 0, 5}, {1, 1, 1}, 0});
  agent_.Warp({5, 0, 5.9f});
  EXPECT_NEAR(agent_.Position().z, 6.0f + kRadius, 0.002f);
  // The point is off the floor in z alone, so x is kept, and the height of 2 drops to the floor's
  // 0.
  agent_.Warp({0, 2, 30});
  EXPECT_EQ(agent_.Position(), glm::vec3(0, 0, 10.0f - kRadius - NavFreeSpace::kSkin));
}

// Several agents on a furnished floor, with destinations changing and an obstacle appearing and
// going: every position and heading of every frame.
std::vector<float> CrowdRun() {
  // The second rectangle is a narrower strip joined on at x = 12, so agents bound for it must
  // funnel through one opening.
  NavGeometry surface({{-12, -8, 12, 8}, {12, -2, 20, 2}}, kRadius);
  for (int i = 0; i < 5; ++i) {
    surface.AddObstacle({{-8.0f + 4.0f * static_cast<float>(i), 0, 0},
                         {1.2f, 1, 0.4f},
                         static_cast<float>(20 * i)});
  }
  std::vector<NavAgentMotion> agents;
  for (int i = 0; i < 8; ++i) {
    NavAgentSettings settings;
    settings.speed = 2.0f + 0.25f * static_cast<float>(i);
    settings.stoppingDistance = 0.2f;
    agents.emplace_back(&surface, settings);
    agents.back().Warp({-11.0f + 0.7f * static_cast<float>(i), 0, -7});
    // Some of these lie off the floor, such as agent 0's (17, 7), so the run also covers
    // destinations out of reach; agent 4's (13, -0.6) is on the strip.
    agents.back().SetDestination(
        {17.0f - static_cast<float>(i), 0, 7.0f - 1.9f * static_cast<float>(i)});
  }
  std::vector<float> trace;
  int wall = 0;
  for (int frame = 0; frame < 600; ++frame) {
    // These changes come before the agents' steps of the same frame, so the wall stands for frames
    // 100 to 299.
    if (frame == 100) wall = surface.AddObstacle({{4, 0, 4}, {3, 1, 0.3f}, -25});
    if (frame == 300) surface.RemoveObstacle(wall);
    if (frame == 400) agents[3].SetDestination({-10, 0, 6});
    for (NavAgentMotion& agent : agents) {
      agent.Step(kStep);
      trace.insert(trace.end(), {agent.Position().x, agent.Position().z, agent.Heading()});
    }
  }
  return trace;
}

TEST(NavAgentMotion, SameInputsGiveBitIdenticalRuns) {
  const std::vector<float> first = CrowdRun();
  const std::vector<float> second = CrowdRun();
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, not values, so even 0 against -0 would count as a difference. The size check
  // comes first because this reads the same number of bytes from both.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// Every build of the game (native, browser) must print the same number here; see the surface's
// checksum test for what a change means.
TEST(NavAgentMotion, CrowdRunMatchesTheRecordedChecksum) {
  std::uint64_t hash = 1469598103934665603ull;
  for (float value : CrowdRun()) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The mix depends on order, so the same values traced in another order give another number.
    // Overflow wraps, as unsigned arithmetic does, and is part of the result.
    hash = (hash ^ bits) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 6598742705582653411ull);
}

}  // namespace
}  // namespace sushi
