/*
 * Feeds JSON text to ParsePlayerData under the name "level.json" and checks either the filled
 * PlayerData or the text of the error. The accepted texts come first: one that gives nearly
 * everything, one that gives nothing and one that gives a little. A table of broken texts then
 * runs through one shared test body, a text per case, and the last test goes through LoadLevelData
 * for a file that cannot be read. Each test starts from a new PlayerData, so a field the text
 * leaves out still holds its default when it is checked.
 */
#include "content/level/player_section.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/level_data.h"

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
    "uniform": [ { "mesh": "box", "color": "#3aa7d8cc", "position": [0, 1.4, 0.25] } ],
    "figure": [
      { "name": "Body", "mesh": "capsule", "pose": "body", "castsBlobShadow": true,
        "blobShadowRadius": 0.6 },
      { "name": "Arm", "mesh": "capsule", "pose": "leftArm",
        "children": [ { "name": "Hand", "mesh": "sphere", "position": [0, -1, 0] } ] }
    ],
    "backpack": { "position": [0, 0.9, -0.3],
                  "model": [ { "name": "Lid", "mesh": "box" }, { "name": "Tank", "mesh": "box" } ] },
    "backpackFish": [ { "name": "Body", "mesh": "capsule", "rotation": [90, 0, 0] } ],
    "rope": { "color": "#b89461", "headHeight": 1.5 },
    "splash": { "droplets": 5, "color": "#d9f2ffe6", "lifetimeSeconds": 0.4, "reach": 1,
                "height": 0.5 }
  }
})";

// Where the next test pins a default, the value given here is a different one: capacity 8 against
// 6, head height 1.5 against 1.7, droplets 5 against 8. A field the reader forgot would therefore
// show its default and fail here. Keep them apart when a default changes.
TEST(PlayerData, ReadsEverySection) {
  PlayerData data;
  std::string error;
  // The parse has to succeed before anything below means much, so a failure stops the test and
  // prints the listed problems.
  ASSERT_TRUE(ParsePlayerData(kFull, "level.json", data, error)) << error;
  EXPECT_EQ(data.capacity, 8);
  EXPECT_EQ(data.movement.speed, 3.5f);
  // The pair is kept in the order written. Its second number is 2 where the default has 2.5, so
  // the check notices a pair that was not read.
  EXPECT_EQ(data.movement.animationSpeed, glm::vec2(1, 2));
  EXPECT_EQ(data.agent.angularSpeed, 720.0f);
  // 0.1 has no exact binary form, so plain equality holds only because reading the text ends at
  // the same float as the literal 0.1f.
  EXPECT_EQ(data.agent.stoppingDistance, 0.1f);
  EXPECT_EQ(data.ropeHeight, 6.0f);
  EXPECT_EQ(data.backpackRadius, glm::vec2(0.2f, 0.4f));
  // The sizes are asserted, not just expected, because the lines after them index into the lists
  // and would read past the end of a shorter one.
  ASSERT_EQ(data.costumes.size(), 2u);
  // A costume's level is its own number and not its place in the list: the entry at index 1 has
  // level 2.
  EXPECT_EQ(data.costumes[1].level, 2);
  ASSERT_EQ(data.costumes[1].model.size(), 2u);
  EXPECT_EQ(data.costumes[1].model[1].mesh, MeshRenderer::Mesh::Box);
  ASSERT_EQ(data.uniform.size(), 1u);
  // The colour #3aa7d8cc carries its alpha in the last two digits: cc is 204, and 204 / 255 is
  // 0.8.
  EXPECT_NEAR(data.uniform[0].color.a, 0.8f, 1e-6f);
  ASSERT_EQ(data.figure.size(), 2u);
  EXPECT_EQ(data.figure[0].pose, MeshRenderer::PosePart::Body);
  EXPECT_TRUE(data.figure[0].castsBlobShadow);
  EXPECT_EQ(data.figure[0].blobShadowRadius, 0.6f);
  EXPECT_EQ(data.figure[1].pose, MeshRenderer::PosePart::LeftArm);
  // The arm does not mention a blob shadow, so this checks that the flag is off unless given and
  // does not carry over from the part before it.
  EXPECT_FALSE(data.figure[1].castsBlobShadow);
  // Parts nest: the hand is read from the arm's own children and does not count among the two
  // parts of the figure.
  ASSERT_EQ(data.figure[1].children.size(), 1u);
  EXPECT_EQ(data.figure[1].children[0].name, "Hand");
  EXPECT_EQ(data.figure[1].children[0].position, glm::vec3(0, -1, 0));
  EXPECT_EQ(data.backpack.position, glm::vec3(0, 0.9f, -0.3f));
  ASSERT_EQ(data.backpack.model.size(), 2u);
  EXPECT_EQ(data.backpack.model[1].name, "Tank");
  ASSERT_EQ(data.backpackFish.size(), 1u);
  EXPECT_EQ(data.backpackFish[0].rotation, glm::vec3(90, 0, 0));
  // b8 is 184, and 184 / 255 is about 0.7216. That is within half a colour step (about 0.002) of
  // 0.72.
  EXPECT_NEAR(data.rope.color.r, 0.72f, 0.5f / 255);
  EXPECT_EQ(data.rope.headHeight, 1.5f);
  EXPECT_EQ(data.splash.droplets, 5);
  // e6 is 230, and 230 / 255 is about 0.902, half a colour step above 0.9. A tolerance of half a
  // step would sit right on the limit, so a whole step is allowed.
  EXPECT_NEAR(data.splash.color.a, 0.9f, 1.0f / 255);
  EXPECT_EQ(data.splash.lifetimeSeconds, 0.4f);
  EXPECT_EQ(data.splash.reach, 1.0f);
  EXPECT_EQ(data.splash.height, 0.5f);
}

// An empty object is a valid text for this reader: a missing "player" section is no problem, and
// the data stays as it was constructed. The numbers are written out here, so a changed default has
// to be changed in this test as well.
TEST(PlayerData, WhatIsLeftOutKeepsTheGamesDefaults) {
  PlayerData data;
  std::string error;
  ASSERT_TRUE(ParsePlayerData("{}", "level.json", data, error)) << error;
  EXPECT_EQ(data.capacity, 6);
  EXPECT_EQ(data.movement.speed, 3.0f);
  EXPECT_EQ(data.movement.rotation, 10.0f);
  EXPECT_EQ(data.movement.lerp, 5.0f);
  EXPECT_EQ(data.movement.animationSpeed, glm::vec2(1.0f, 2.5f));
  // Costumes are the one list checked here that starts empty; the figure, the backpack and its
  // fish have default models.
  EXPECT_TRUE(data.costumes.empty());
  EXPECT_EQ(data.figure.size(), 6u) << "legs, body, arms and head";
  EXPECT_EQ(data.backpack.model.size(), 4u) << "tank, lid and straps";
  EXPECT_EQ(data.backpackFish.size(), 2u);
  EXPECT_EQ(data.rope.headHeight, 1.7f);
  EXPECT_EQ(data.splash.droplets, 8);
  EXPECT_EQ(data.splash.lifetimeSeconds, 0.6f);
  EXPECT_EQ(data.splash.reach, 0.8f);
  EXPECT_EQ(data.splash.height, 0.7f);
}

// An object section changes only the fields it gives; a model given replaces the whole default.
TEST(PlayerData, ASectionChangesOnlyWhatItGives) {
  // The text mixes both rules. The figure is a model, so its one sphere replaces all six default
  // parts, while the backpack, rope and splash are objects that each give one field and keep the
  // others.
  PlayerData data;
  std::string error;
  ASSERT_TRUE(ParsePlayerData(R"({
    "player": { "figure": [ { "mesh": "sphere" } ], "backpack": { "position": [0, 1, 0] },
                "rope": { "color": "#ff0000" }, "splash": { "droplets": 0 } }
  })",
                              "level.json", data, error))
      << error;
  // Comparing with a new PlayerData instead of written numbers keeps this test about merging, so
  // it still holds when a default changes.
  const PlayerData defaults;
  ASSERT_EQ(data.figure.size(), 1u);
  EXPECT_EQ(data.figure[0].name, "") << "its object is named after its parent";
  // A part that gives no pose gets None, so it takes nothing from the default part it replaced.
  EXPECT_EQ(data.figure[0].pose, MeshRenderer::PosePart::None);
  // Only the backpack's position was given, so its default model has to survive with all its
  // parts.
  EXPECT_EQ(data.backpack.model.size(), defaults.backpack.model.size());
  EXPECT_EQ(data.rope.headHeight, defaults.rope.headHeight);
  // Zero is the lowest count allowed and has to be kept as given, not taken for a missing value
  // and turned into the default 8.
  EXPECT_EQ(data.splash.droplets, 0) << "a ring without droplets";
  EXPECT_EQ(data.splash.lifetimeSeconds, defaults.splash.lifetimeSeconds);
}

// One text holds four problems in different places, one of them inside a part's children. The
// reader has to go on after the first and gather them all in the same error text.
TEST(PlayerData, EveryProblemIsListed) {
  PlayerData data;
  std::string error;
  EXPECT_FALSE(ParsePlayerData(R"({
    "player": { "figure": [ { "mesh": "box", "pose": "tail" },
                            { "mesh": "box", "children": [ { "mesh": "cube" } ] } ],
                "splash": { "droplets": -1, "lifetimeSeconds": 0 } } })",
                               "level.json", data, error));
  // Only the paths are checked, in no particular order; the wording of the problems is left to the
  // table of cases below.
  EXPECT_THAT(error, HasSubstr("$.player.figure[0].pose"));
  EXPECT_THAT(error, HasSubstr("$.player.figure[1].children[0].mesh"));
  EXPECT_THAT(error, HasSubstr("$.player.splash.droplets"));
  EXPECT_THAT(error, HasSubstr("$.player.splash.lifetimeSeconds"));
}

// One row of the table: a text that must be refused and the problem it must be refused with.
struct BadCase {
  // The whole text handed to the reader, not just the section.
  std::string text;
  // The error from the path onward, without the file name, which the test puts in front. It is
  // matched as a part of the error, so a row may give only the start of a long message.
  std::string problem;
};

// Holds no state of its own; it is there to give the rows to the test body as its parameter.
class PlayerDataProblems : public ::testing::TestWithParam<BadCase> {};

// The file name, the path and the complaint are searched for as one joined text, so they must
// follow each other in exactly this form. Finding them scattered over the error is not enough.
TEST_P(PlayerDataProblems, NameTheFileThePathAndWhatIsWrong) {
  PlayerData data;
  std::string error;
  EXPECT_FALSE(ParsePlayerData(GetParam().text, "level.json", data, error));
  EXPECT_THAT(error, HasSubstr("level.json: " + GetParam().problem));
}

// A file with one section; the player's reader looks at no other.
std::string WithLand(const std::string& section) {
  // The section is passed as a key with its value and without outer braces: "player": { "colour":
  // 1 } becomes { "player": { "colour": 1 } }.
  return std::string("{ ") + section + " }";
}

// Text that is not JSON is reported at the root, "$", as there is no field to point to. Bounds
// differ by field: zero droplets are allowed and only -1 is refused, but a lifetime or head height
// of 0 is refused too. The droplet count 2147483647 is the largest 32-bit integer, so it reads as
// a whole number and must be stopped by the limit of 256. The backpack needs exactly one part
// named "Tank", so none and two give the same problem.
INSTANTIATE_TEST_SUITE_P(
    Sections, PlayerDataProblems,
    ::testing::Values(
        BadCase{"{ not json", "$: not valid JSON"},
        BadCase{WithLand(R"("player": { "movement": { "speed": -1 } })"),
                "$.player.movement.speed: must be between 0 and 100"},
        BadCase{WithLand(R"("player": { "colour": 1 })"), "$.player.colour: unknown field"},
        BadCase{WithLand(R"("player": { "backpackRadius": [0.2, -0.4] })"),
                "$.player.backpackRadius: expected two numbers, each between 0 and 5000"},
        BadCase{WithLand(R"("player": { "costumes": [ { "level": -1, "model": [] } ] })"),
                "$.player.costumes[0].level: must be a whole number of at least 0"},
        BadCase{
            WithLand(
                R"("player": { "costumes": [ { "level": 1, "model": [ { "mesh": "cube" } ] } ] })"),
            R"($.player.costumes[0].model[0].mesh: "cube" is not one of)"},
        BadCase{WithLand(R"("player": { "figure": [ { "mesh": "box", "pose": "tail" } ] })"),
                R"($.player.figure[0].pose: "tail" is not one of body, head, leftArm, leftLeg, )"
                R"(none, rightArm, rightLeg)"},
        BadCase{WithLand(R"("player": { "figure": [ { "mesh": "box", "pose": 1 } ] })"),
                "$.player.figure[0].pose: expected a text"},
        BadCase{WithLand(R"("player": { "figure": [ { "mesh": "box", "name": 3 } ] })"),
                "$.player.figure[0].name: expected a text"},
        BadCase{
            WithLand(R"("player": { "figure": [ { "mesh": "box", "castsBlobShadow": "yes" } ] })"),
            "$.player.figure[0].castsBlobShadow: expected true or false"},
        BadCase{
            WithLand(R"("player": { "figure": [ { "mesh": "box", "blobShadowRadius": -0.5 } ] })"),
            "$.player.figure[0].blobShadowRadius: must be between 0 and 5000"},
        BadCase{WithLand(R"("player": { "figure": [ { "mesh": "box", "children": {} } ] })"),
                "$.player.figure[0].children: expected an array of model parts"},
        BadCase{WithLand(
                    R"("player": { "figure": [ { "mesh": "box",
                                    "children": [ { "mesh": "box", "children": [ 7 ] } ] } ] })"),
                "$.player.figure[0].children[0].children[0]: expected an object"},
        BadCase{WithLand(R"("player": { "figure": [ { "mesh": "box", "tint": "#ffffff" } ] })"),
                "$.player.figure[0].tint: unknown field"},
        BadCase{WithLand(R"("player": { "figure": {} })"),
                "$.player.figure: expected an array of model parts"},
        BadCase{WithLand(R"("player": { "backpackFish": [ { "color": "#ff9900" } ] })"),
                "$.player.backpackFish[0].mesh: missing"},
        BadCase{WithLand(R"("player": { "backpack": { "model": [ { "mesh": "box" } ] } })"),
                R"($.player.backpack.model: expected one part named "Tank")"},
        BadCase{WithLand(R"("player": { "backpack": { "model": [
                              { "name": "Tank", "mesh": "box" }, { "name": "Tank", "mesh": "box" } ] } })"),
                R"($.player.backpack.model: expected one part named "Tank")"},
        BadCase{WithLand(R"("player": { "backpack": { "position": [0, 1] } })"),
                "$.player.backpack.position: expected an array of three numbers"},
        BadCase{WithLand(R"("player": { "backpack": [] })"),
                "$.player.backpack: expected an object"},
        BadCase{WithLand(R"("player": { "rope": { "headHeight": 0 } })"),
                "$.player.rope.headHeight: must be above 0"},
        BadCase{WithLand(R"("player": { "rope": { "color": "brown" } })"),
                "$.player.rope.color: expected a colour written #rrggbb or #rrggbbaa"},
        BadCase{WithLand(R"("player": { "splash": { "droplets": -1 } })"),
                "$.player.splash.droplets: must be a whole number between 0 and 256"},
        BadCase{WithLand(R"("player": { "splash": { "droplets": 2147483647 } })"),
                "$.player.splash.droplets: must be a whole number between 0 and 256"},
        BadCase{WithLand(R"("player": { "splash": { "droplets": 2.5 } })"),
                "$.player.splash.droplets: expected a whole number"},
        BadCase{WithLand(R"("player": { "splash": { "lifetimeSeconds": 0 } })"),
                "$.player.splash.lifetimeSeconds: must be above 0"},
        BadCase{WithLand(R"("player": { "splash": { "lifetimeSeconds": -1 } })"),
                "$.player.splash.lifetimeSeconds: must be above 0"},
        BadCase{WithLand(R"("player": { "splash": { "reach": -0.1 } })"),
                "$.player.splash.reach: must be between 0 and 5000"},
        BadCase{WithLand(R"("player": { "splash": { "height": "high" } })"),
                "$.player.splash.height: expected a number"},
        BadCase{WithLand(R"("player": { "splash": { "colour": "#ffffff" } })"),
                "$.player.splash.colour: unknown field"}));

// The section is read from the file by the level's reader, as the game reads it.
TEST(PlayerData, AMissingFileIsNamedAndTheDefaultsStay) {
  LevelData level;
  std::string error;
  // This goes through the level's own loader because ParsePlayerData is given text and never opens
  // a file.
  EXPECT_FALSE(LoadLevelData("no-such-level.json", level, error));
  EXPECT_THAT(error, HasSubstr("no-such-level.json: cannot read"));
  // The capacity stands for the player's defaults here: a failed load must leave it as a new
  // PlayerData has it.
  EXPECT_EQ(level.player.capacity, PlayerData{}.capacity);
}

}  // namespace
}  // namespace sushi
