#include "content/player_data.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace sushi {
namespace {

using ::testing::HasSubstr;

// Everything the sections can say.
constexpr const char* kFull = R"({
  "products": {},
  "player": {
    "capacity": 8,
    "movement": { "speed": 3.5, "rotation": 12, "lerp": 6, "animationSpeed": [1, 2] },
    "agent": { "speed": 4, "angularSpeed": 720, "acceleration": 20, "radius": 0.35,
               "stoppingDistance": 0.1 },
    "ropeHeight": 6,
    "backpackRadius": [0.2, 0.4],
    "costumes": [
      { "level": 0, "model": [ { "mesh": "cylinder", "color": "#fafafa" } ] },
      { "level": 2, "model": [ { "mesh": "sphere", "position": [0, 1.5, 0] },
                               { "mesh": "box", "scale": [0.5, 0.1, 0.2] } ] }
    ],
    "uniform": [ { "mesh": "box", "color": "#3aa7d8cc", "position": [0, 1.4, 0.25] } ]
  },
  "camera": { "offset": [0, 12, -10], "eulerAngles": [50, 0, 0], "sharpness": 5 },
  "fishCounter": { "position": [36, -170], "rowHeight": 80 },
  "landScene": {
    "floor": [[-5, -7, 5, 9], [5, 0, 8, 3]], "spawn": [0, 0, -1], "spawnYaw": 180,
    "floorColor": "#d69e6b",
    "obstacles": [ { "position": [-1, 0, 6.5], "size": [6, 1, 1.5], "yaw": 15, "color": "#94613f" } ]
  },
  "waterScene": { "floor": [[-12, -12, 12, 12]] }
})";

TEST(PlayerData, ReadsEverySection) {
  PlayerData data;
  std::string error;
  ASSERT_TRUE(ParsePlayerData(kFull, "level.json", data, error)) << error;
  EXPECT_EQ(data.capacity, 8);
  EXPECT_EQ(data.movement.speed, 3.5f);
  EXPECT_EQ(data.movement.animationSpeed, glm::vec2(1, 2));
  EXPECT_EQ(data.agent.angularSpeed, 720.0f);
  EXPECT_EQ(data.agent.stoppingDistance, 0.1f);
  EXPECT_EQ(data.ropeHeight, 6.0f);
  EXPECT_EQ(data.backpackRadius, glm::vec2(0.2f, 0.4f));
  ASSERT_EQ(data.costumes.size(), 2u);
  EXPECT_EQ(data.costumes[1].level, 2);
  ASSERT_EQ(data.costumes[1].model.size(), 2u);
  EXPECT_EQ(data.costumes[1].model[1].mesh, MeshRenderer::Mesh::Box);
  ASSERT_EQ(data.uniform.size(), 1u);
  EXPECT_NEAR(data.uniform[0].color.a, 0.8f, 1e-6f);
  EXPECT_EQ(data.camera.offset, glm::vec3(0, 12, -10));
  EXPECT_EQ(data.fishCounter.rowHeight, 80.0f);
  ASSERT_EQ(data.land.floor.size(), 2u);
  EXPECT_EQ(data.land.floor[1].maxX, 8.0f);
  EXPECT_EQ(data.land.spawnYaw, 180.0f);
  ASSERT_EQ(data.land.obstacles.size(), 1u);
  EXPECT_EQ(data.land.obstacles[0].yaw, 15.0f);
  EXPECT_EQ(data.water.spawn, glm::vec3(0.0f));
}

TEST(PlayerData, WhatIsLeftOutKeepsTheGamesDefaults) {
  PlayerData data;
  std::string error;
  ASSERT_TRUE(ParsePlayerData(R"({ "landScene": { "floor": [[-1, -1, 1, 1]] },
                                   "waterScene": { "floor": [[-1, -1, 1, 1]] } })",
                              "level.json", data, error))
      << error;
  EXPECT_EQ(data.capacity, 6);
  EXPECT_EQ(data.movement.speed, 3.0f);
  EXPECT_EQ(data.movement.rotation, 10.0f);
  EXPECT_EQ(data.movement.lerp, 5.0f);
  EXPECT_EQ(data.movement.animationSpeed, glm::vec2(1.0f, 2.5f));
  EXPECT_TRUE(data.costumes.empty());
}

struct BadCase {
  std::string text;
  std::string problem;
};

class PlayerDataProblems : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlayerDataProblems, NameTheFileThePathAndWhatIsWrong) {
  PlayerData data;
  std::string error;
  EXPECT_FALSE(ParsePlayerData(GetParam().text, "level.json", data, error));
  EXPECT_THAT(error, HasSubstr("level.json: " + GetParam().problem));
}

constexpr const char* kWater = R"("waterScene": { "floor": [[-1, -1, 1, 1]] })";
constexpr const char* kLand = R"("landScene": { "floor": [[-1, -1, 1, 1]] })";

std::string With(const std::string& section) {
  return std::string("{ ") + section + ", " + kWater + " }";
}
std::string WithLand(const std::string& section) {
  return std::string("{ ") + section + ", " + kLand + ", " + kWater + " }";
}

INSTANTIATE_TEST_SUITE_P(
    Sections, PlayerDataProblems,
    ::testing::Values(
        BadCase{"{ not json", "$: not valid JSON"},
        BadCase{std::string("{ ") + kWater + " }", "$.landScene: missing"},
        BadCase{With(R"("landScene": {})"), "$.landScene.floor: missing"},
        BadCase{With(R"("landScene": { "floor": [] })"),
                "$.landScene.floor: at least one floor area is needed"},
        BadCase{With(R"("landScene": { "floor": [[1, -1, -1, 1]] })"),
                "$.landScene.floor[0]: expected minX < maxX and minZ < maxZ"},
        BadCase{With(R"("landScene": { "floor": [[1, -1, 1]] })"),
                "$.landScene.floor[0]: expected [minX, minZ, maxX, maxZ]"},
        BadCase{With(R"("landScene": { "floor": [[-1, -1, 1, 1]],
                                      "obstacles": [ { "position": [0, 0, 0], "size": [1, 0, 1] } ] })"),
                "$.landScene.obstacles[0].size: expected three sizes above 0"},
        BadCase{WithLand(R"("player": { "movement": { "speed": -1 } })"),
                "$.player.movement.speed: must be at least 0"},
        BadCase{WithLand(R"("player": { "colour": 1 })"), "$.player.colour: unknown field"},
        BadCase{WithLand(R"("player": { "backpackRadius": [0.2, -0.4] })"),
                "$.player.backpackRadius: expected two numbers of at least 0"},
        BadCase{WithLand(R"("player": { "costumes": [ { "level": -1, "model": [] } ] })"),
                "$.player.costumes[0].level: must be a whole number of at least 0"},
        BadCase{
            WithLand(
                R"("player": { "costumes": [ { "level": 1, "model": [ { "mesh": "cube" } ] } ] })"),
            R"($.player.costumes[0].model[0].mesh: "cube" is not one of)"},
        BadCase{WithLand(R"("fishCounter": { "rowHeight": 0 })"),
                "$.fishCounter.rowHeight: must be at least 1"}));

TEST(PlayerData, AMissingFileIsNamed) {
  PlayerData data;
  std::string error;
  EXPECT_FALSE(LoadPlayerData("no-such-level.json", data, error));
  EXPECT_THAT(error, HasSubstr("no-such-level.json: cannot read"));
}

}  // namespace
}  // namespace sushi
