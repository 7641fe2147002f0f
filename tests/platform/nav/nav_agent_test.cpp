#include "platform/nav/nav_agent.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_surface.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

constexpr float kAgentRadius = 0.4f;

float FlatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 by 20 floor and one agent standing on it.
class NavAgentTest : public EngineTest {
 protected:
  NavAgentTest() {
    ground.AddComponent<NavigationSurface>().SetFloor({{-10, -10, 10, 10}}, kAgentRadius);
  }

  NavAgent& MakeAgent(glm::vec3 at) {
    GameObject& object = engine.CreateObject("agent");
    object.transform().setPosition(at);
    NavAgent& agent = object.AddComponent<NavAgent>();
    agent.radius = kAgentRadius;
    agent.speed = 3.0f;
    agent.stoppingDistance = 0.2f;
    return agent;
  }

  // A wall across x = 0 from z = -3 to 3, its object inactive until `hidden` is false.
  GameObject& Wall(bool hidden) {
    GameObject& wall = engine.CreateObject("wall");
    wall.AddComponent<NavMeshObstacle>().setSize({0.5f, 1, 6});
    wall.SetActive(!hidden);
    return wall;
  }

  // The recorded positions never enter the wall grown by the radius.
  static void ExpectNeverInWall(const std::vector<glm::vec3>& positions) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const glm::vec3 p = positions[i];
      const bool inside = std::fabs(p.x) < 0.25f + kAgentRadius - 1e-4f &&
                          std::fabs(p.z) < 3 + kAgentRadius - 1e-4f;
      ASSERT_FALSE(inside) << "frame " << i << " at " << p.x << ", " << p.z;
    }
  }

  GameObject& ground = engine.CreateObject("ground");
};

TEST_F(NavAgentTest, WalksToItsDestinationWritingPositionAndHeadingIntoItsObject) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.Step();
  agent.SetDestination({5, 0, 0});
  StepSeconds(1.0);
  const glm::vec3 halfway = agent.transform().position();
  EXPECT_GT(halfway.x, -4.0f);
  EXPECT_NEAR(agent.transform().forward().x, 1.0f, 1e-3f) << "turned toward the walk";
  StepSeconds(5.0);
  EXPECT_LT(agent.DistanceToDestination(), agent.stoppingDistance);
  EXPECT_NEAR(agent.DistanceToDestination(), FlatDistance(agent.transform().position(), {5, 0, 0}),
              1e-5f);
}

TEST_F(NavAgentTest, DisabledAgentLetsGoOfItsObjectAndWarpsToItWhenEnabledAgain) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.Step();
  agent.SetDestination({5, 0, 0});
  StepSeconds(0.5);
  agent.setEnabled(false);
  // Somebody seats the object elsewhere meanwhile.
  agent.transform().setPosition({0, 0.5f, 6});
  StepSeconds(1.0);
  EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0.5f, 6)) << "neither moved nor held";
  agent.Move({1, 0, 0});
  EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0.5f, 6));

  agent.setEnabled(true);
  EXPECT_NEAR(FlatDistance(agent.transform().position(), {0, 0, 6}), 0.0f, 1e-4f)
      << "back on the surface where the object stood";
  EXPECT_EQ(agent.destination(), glm::vec3(5, 0, 0)) << "it kept its destination";
  StepSeconds(6.0);
  EXPECT_LT(agent.DistanceToDestination(), agent.stoppingDistance);
}

TEST_F(NavAgentTest, AMoveFromOutsideIsWhereTheAgentGoesOnFrom) {
  NavAgent& agent = MakeAgent({0, 0, 0});
  engine.Step();
  // A tween slides the object onto a zone; the agent must not pull it back.
  engine.tweens().Move(agent.gameObject(), {2, 0, 1}, 0.1f);
  StepSeconds(0.5);
  EXPECT_NEAR(FlatDistance(agent.transform().position(), {2, 0, 1}), 0.0f, 1e-5f);
  agent.Move({0, 0, 1});
  EXPECT_NEAR(FlatDistance(agent.transform().position(), {2, 0, 2}), 0.0f, 1e-5f)
      << "the move starts from where the tween left it, and shows at once";
}

TEST_F(NavAgentTest, JoystickMovesSlideAlongObstaclesAndLeaveTheHeadingAlone) {
  Wall(false);
  NavAgent& agent = MakeAgent({-3, 0, 2});
  engine.Step();
  const glm::quat facing = QuatFromEuler({0, 30, 0});
  agent.transform().setRotation(facing);
  std::vector<glm::vec3> positions;
  for (int i = 0; i < 120; ++i) {
    agent.Move(glm::vec3(0.1f, 0, 0.05f));  // into the wall at a slant
    engine.Step();
    positions.push_back(agent.transform().position());
  }
  ExpectNeverInWall(positions);
  EXPECT_GT(positions.back().z, 3.0f) << "it slid along the wall and round its end";
  EXPECT_NEAR(std::abs(glm::dot(agent.transform().rotation(), facing)), 1.0f, 1e-6f);
}

TEST_F(NavAgentTest, AnObstacleRevealedOnTheWayIsWalkedAround) {
  GameObject& wall = Wall(true);
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.Step();
  agent.SetDestination({5, 0, 0});
  std::vector<glm::vec3> positions;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    if (frame == 30) wall.SetActive(true);  // a purchase reveals it
    engine.Step();
    positions.push_back(agent.transform().position());
  }
  ExpectNeverInWall(positions);
  EXPECT_LT(agent.DistanceToDestination(), agent.stoppingDistance);
}

TEST_F(NavAgentTest, WarpPutsItOnTheNearestWalkablePoint) {
  Wall(false);
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.Step();
  agent.Warp({0.1f, 0, 0});
  const glm::vec3 p = agent.transform().position();
  EXPECT_NEAR(p.x, 0.25f + kAgentRadius, 1e-2f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

// A 16 by 16 floor and a crate whose footprint, grown by a radius of 0.5, runs from x = 0.5 to
// 3.5 and z = 2 to 4: every edge and corner of the walkable set lies on numbers a float holds
// exactly. The agent starts in the open; each case then puts its object where a save says, as
// the player's resume does.
class NavAgentRestoreTest : public EngineTest {
 protected:
  static constexpr float kRestoreRadius = 0.5f;

  NavAgentRestoreTest() {
    ground.AddComponent<NavigationSurface>().SetFloor({{-8, -8, 8, 8}}, kRestoreRadius);
    GameObject& crate = engine.CreateObject("crate");
    crate.transform().setPosition({2, 0, 3});
    crate.AddComponent<NavMeshObstacle>().setSize({2, 1, 1});
    GameObject& object = engine.CreateObject("agent");
    object.transform().setPosition({-3, 0, -3});
    agent = &object.AddComponent<NavAgent>();
    agent->radius = kRestoreRadius;
    engine.Step();
  }

  // Where the agent stands two frames after its object was put at `saved`.
  glm::vec3 Restored(glm::vec3 saved) {
    agent->transform().setPosition(saved);
    StepFrames(2);
    return agent->transform().position();
  }

  GameObject& ground = engine.CreateObject("ground");
  NavAgent* agent = nullptr;
};

struct RestoreCase {
  const char* name;
  glm::vec3 saved;
};

class NavAgentRestoresAPointOnTheSurface : public NavAgentRestoreTest,
                                           public ::testing::WithParamInterface<RestoreCase> {};

// Touching an edge counts as on the surface: the agent takes the point as it is, to the bit, so a
// save and a resume give back the position saved.
TEST_P(NavAgentRestoresAPointOnTheSurface, ToTheBit) {
  const glm::vec3 saved = GetParam().saved;
  const glm::vec3 restored = Restored(saved);
  EXPECT_EQ(std::memcmp(&restored, &saved, sizeof saved), 0)
      << "(" << restored.x << ", " << restored.y << ", " << restored.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Points, NavAgentRestoresAPointOnTheSurface,
                         ::testing::Values(RestoreCase{"OnTheCratesNearFace", {2, 0, 2}},
                                           RestoreCase{"OnTheCratesFarFace", {2.75f, 0, 4}},
                                           RestoreCase{"OnTheCratesLeftFace", {0.5f, 0, 3}},
                                           RestoreCase{"OnTheCratesRightFace", {3.5f, 0, 2.25f}},
                                           RestoreCase{"OnTheCratesNearLeftCorner", {0.5f, 0, 2}},
                                           RestoreCase{"OnTheCratesFarRightCorner", {3.5f, 0, 4}},
                                           RestoreCase{"WithinAMillimetreOfTheCrate",
                                                       {2, 0, 1.9995f}},
                                           RestoreCase{"OnTheFloorsEdge", {7.5f, 0, 1}},
                                           RestoreCase{"OnTheFloorsCorner", {-7.5f, 0, 7.5f}},
                                           RestoreCase{"InTheOpen", {-4.25f, 0, 5.5f}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Where a joystick walk pressed into the crate, its corner or the floor's edge stopped (a little
// short of the edge, by however rounding fell) is just as much on the surface.
TEST_F(NavAgentRestoreTest, WhereAWallStoppedTheJoystickIsRestoredToTheBit) {
  struct Press {
    glm::vec3 from;
    glm::vec3 step;
  };
  for (const Press& press :
       {Press{{2.3f, 0, -1}, {0, 0, 0.1f}}, Press{{-1, 0, 2.9f}, {0.1f, 0, 0}},
        Press{{-1, 0, -1}, {0.07f, 0, 0.07f}}, Press{{5.3f, 0, 7.1f}, {0.03f, 0, 0.1f}},
        Press{{-6, 0, -6.2f}, {-0.1f, 0, -0.02f}}}) {
    agent->Warp(press.from);
    for (int i = 0; i < 120; ++i) agent->Move(press.step);
    const glm::vec3 pressed = agent->transform().position();
    Restored({-3, 0, -3});
    const glm::vec3 restored = Restored(pressed);
    EXPECT_EQ(std::memcmp(&restored, &pressed, sizeof pressed), 0)
        << "pressed at (" << pressed.x << ", " << pressed.z << "), restored at (" << restored.x
        << ", " << restored.z << ")";
  }
}

// A point truly inside the crate is still put on its nearest face, with the skin to spare.
TEST_F(NavAgentRestoreTest, APointInsideTheCrateIsStillMovedOut) {
  for (const glm::vec3 inside : {glm::vec3(2, 0, 2.0001f), glm::vec3(2, 0, 2.2f)}) {
    const glm::vec3 restored = Restored(inside);
    EXPECT_EQ(restored.x, 2.0f);
    EXPECT_NEAR(restored.z, 2.0f - NavFreeSpace::kSkin, 1e-6f) << inside.z;
  }
  const glm::vec3 pastTheEdge = Restored({7.6f, 0, 1});
  EXPECT_NEAR(pastTheEdge.x, 7.5f - NavFreeSpace::kSkin, 1e-6f);
}

TEST_F(NavAgentTest, BaseOffsetRaisesTheObjectAboveTheSurface) {
  NavAgent& agent = MakeAgent({0, 0, 0});
  agent.baseOffset = 0.5f;
  engine.Step();
  agent.Move({1, 0, 0});
  EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0.5f, 0));
  engine.Step();
  EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0.5f, 0)) << "no creeping up each frame";
}

TEST_F(NavAgentTest, AgentWhoseSurfaceIsGoneStandsStill) {
  NavAgent& agent = MakeAgent({0, 0, 0});
  engine.Step();
  agent.SetDestination({5, 0, 0});
  engine.Destroy(ground);
  engine.Step();
  agent.transform().setPosition({1, 0, 1});
  StepSeconds(1.0);
  agent.Move({1, 0, 0});
  EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0, 1));
}

}  // namespace
}  // namespace sushi
