// Where the level reader lets the customers stand: seats, served products and the spawn line on
// walkable floor, found from the same footprints the builders give the navigation surface.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/kinds/layout_kinds.h"
#include "content/level_data.h"
#include "platform/engine.h"
#include "platform/nav/nav_box.h"
#include "platform/nav/nav_obstacle.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using testing::Parse;
using testing::Replace;

// The counter, with two seats north of it.
const std::string kCounter =
    R"({ "kind": "counter", "name": "Bar", "position": [0, 0, 0], "saveId": 1, "size": [3, 1, 1],
      "stack": "Bar Sushi", "pile": "Bar Money",
      "seats": [ { "offset": [-1, 0, 1.2], "eat": [-1, 0, 0.3] },
                 { "offset": [1, 0, 1.2], "eat": [1, 0, 0.3] } ] })";

// A small restaurant: `counter` (none where it is empty), its stack south of it, a wall, a
// kitchen with a crate under its drop-off, and a bin. The customers' radius is the player's, 0.5.
std::string CustomerFloorLevel(const std::string& counter = kCounter) {
  testing::LevelText level;
  level.products.push_back(R"("fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "cost": 1,
                          "model": [{"mesh": "capsule"}], "convert": "sushi" })");
  level.sections = {R"("customers": { "offset": 6, "width": 6 })"};
  if (!counter.empty()) level.layout.push_back(counter);
  level.layout.insert(
      level.layout.end(),
      {R"({ "kind": "stack", "name": "Bar Sushi", "position": [0, 0, -1.2], "saveId": 2,
      "pile": [0, 1, 1.2] })",
       R"({ "kind": "moneyPile", "name": "Bar Money", "position": [2.5, 0, 0], "saveId": 3 })",
       R"({ "kind": "obstacle", "name": "Wall", "position": [-5, 0, 3], "heading": 30 })",
       R"({ "kind": "stack", "name": "Fish In", "position": [3.5, 0, -3], "heading": -90, "saveId": 4,
      "type": "fish", "backpack": true, "crate": true, "pile": [0, 0.9, 1.15] })",
       R"({ "kind": "stack", "name": "Sushi Out", "position": [3.5, 0, -5], "saveId": 5, "take": true })",
       R"({ "kind": "table", "name": "Kitchen", "position": [5, 0, -4], "heading": 90,
      "input": "Fish In", "output": "Sushi Out" })",
       R"({ "kind": "trash", "name": "Bin", "position": [-5, 0, -5] })"});
  // Wide, so that a seat off the land floor still stands over a floor of another scene.
  level.seaFloor =
      R"({ "kind": "floor", "name": "Sea Floor", "scene": "water", "area": [-30, -30, 30, 30] })";
  return level.Text();
}

TEST(CustomerFloor, SeatsServedProductsAndTheSpawnLineMustStandOnWalkableFloor) {
  LevelData level;
  ASSERT_EQ(Parse(CustomerFloorLevel(), level), "");

  const std::string seat = R"("offset": [1, 0, 1.2])";
  const std::string eat = R"("eat": [1, 0, 0.3])";
  const std::string tooClose = "than the customers' radius (0.5): no customer fits";
  const std::vector<testing::BrokenText> cases = {
      // The water scene's floor lies there, but a seat needs a floor of its counter's scene.
      {seat, R"("offset": [1, 0, 9])",
       "$.layout[1].seats[1].offset: the seat at [1, 0, 9] is on no floor of its scene"},
      {seat, R"("offset": [-5, 0, 3])",
       R"($.layout[1].seats[1].offset: the seat at [-5, 0, 3] is inside "Wall" ($.layout[4]))"},
      {seat, R"("offset": [1, 0, 0.2])",
       R"($.layout[1].seats[1].offset: the seat at [1, 0, 0.2] is inside "Bar" ($.layout[1]))"},
      {seat, R"("offset": [1, 0, 0.8])",
       R"($.layout[1].seats[1].offset: the seat at [1, 0, 0.8] is closer to "Bar" ($.layout[1]) )" +
           tooClose},
      {seat, R"("offset": [-5, 0, 4.1])",
       R"($.layout[1].seats[1].offset: the seat at [-5, 0, 4.1] is closer to "Wall" ($.layout[4]) )" +
           tooClose},
      {seat, R"("offset": [1, 0, 7.7])",
       "$.layout[1].seats[1].offset: the seat at [1, 0, 7.7] is closer to the floor's edge " +
           tooClose},
      {seat, R"("offset": [4.6, 0, -4])",
       R"($.layout[1].seats[1].offset: the seat at [4.6, 0, -4] is inside "Kitchen" ($.layout[7]))"},
      {seat, R"("offset": [2.35, 0, -3])",
       R"($.layout[1].seats[1].offset: the seat at [2.35, 0, -3] is inside "Fish In" ($.layout[5]))"},
      {eat, R"("eat": [1, 0, 20])",
       "$.layout[1].seats[1].eat: the served product at [1, 1, 20] is on no floor of its scene"},
      {eat, R"("eat": [-5, -1, -5])",
       R"($.layout[1].seats[1].eat: the served product at [-5, 0, -5] is inside "Bin" ($.layout[8]))"},
      {eat, R"("eat": [-5, 0, 3])",
       R"($.layout[1].seats[1].eat: the served product at [-5, 1, 3] is inside "Wall" ($.layout[4]))"},
      {R"("offset": 6)", R"("offset": 20)",
       "$.customers.offset: the customers' spawn line at [0, 0, 20] is on no floor of its scene"},
      {R"("width": 6)", R"("width": 20)",
       "$.customers.width: the customers' spawn line ends at [-10, 0, 6], which is on no floor of "
       "its scene"},
      {R"("offset": 6)", R"("offset": 7.6)",
       "$.customers.offset: the customers' spawn line at [0, 0, 7.6] is closer to the floor's "
       "edge " +
           tooClose},
      {R"("position": [-5, 0, 3], "heading": 30)", R"("position": [-1.5, 0, 6])",
       "$.customers.width: the customers' spawn line from [-3, 0, 6] to [3, 0, 6] is cut by a "
       "footprint or a gap in the floor"},
  };
  testing::ExpectProblems(CustomerFloorLevel(), cases);
}

TEST(CustomerFloor, ASeatMayStandOnAnyFloorOfItsSceneAndItsProductOnItsOwnTable) {
  LevelData level;
  // A second floor joined to the first, and the served product over the middle of the counter.
  const std::string hall = R"({ "kind": "floor", "name": "Hall", "area": [-2, 8, 2, 12] },)";
  std::string text =
      Replace(CustomerFloorLevel(), R"({ "kind": "counter")", hall + R"({ "kind": "counter")");
  text = Replace(text, R"("offset": [1, 0, 1.2])", R"("offset": [1, 0, 10])");
  text = Replace(text, R"("eat": [1, 0, 0.3])", R"("eat": [0, 0, 0])");
  EXPECT_EQ(Parse(text, level), "");
}

TEST(CustomerFloor, WithoutACounterNoCustomerComesAndTheSpawnLineMayLieAnywhere) {
  LevelData level;
  EXPECT_EQ(Parse(Replace(CustomerFloorLevel(""), R"("offset": 6)", R"("offset": 40)"), level), "");
}

// The four corners of a footprint, for comparing boxes whichever way each was turned.
std::array<glm::vec2, 4> Corners(const NavObstacle& footprint) {
  const NavBox box({footprint.centre.x, footprint.centre.z},
                   {footprint.halfExtents.x, footprint.halfExtents.z},
                   NavSinCosDegrees(footprint.yawDegrees));
  std::array<glm::vec2, 4> corners = box.Corners();
  std::sort(corners.begin(), corners.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return corners;
}

bool SameBox(const NavObstacle& a, const NavObstacle& b) {
  const auto ca = Corners(a);
  const auto cb = Corners(b);
  for (std::size_t i = 0; i < ca.size(); ++i) {
    if (glm::length(ca[i] - cb[i]) > 1e-4f) return false;
  }
  return true;
}

TEST(CustomerFloor, TheReaderChecksTheFootprintsTheBuildersGiveTheNavigationSurface) {
  LevelData level;
  ASSERT_EQ(Parse(CustomerFloorLevel(), level), "");
  std::vector<NavObstacle> read;
  for (const LayoutEntry& entry : level.layout.entries) {
    if (entry.scene != "land" || !entry.kind->footprints) continue;
    for (const NavObstacle& footprint : entry.kind->footprints(entry)) read.push_back(footprint);
  }
  Engine engine;
  engine.log().SetEchoToStderr(false);
  {
    Engine::BuildScope scope(engine);
    GameObject& ground = engine.CreateObject("Ground");
    BuildLayout({engine, level.layout, ground}, "land");
  }
  std::vector<NavObstacle> built;
  for (const auto& object : engine.objects()) {
    if (const NavMeshObstacle* footprint = object->GetComponent<NavMeshObstacle>()) {
      built.push_back(footprint->Footprint());
    }
  }
  // The wall, the counter, the crate, the kitchen's worktop with its chef, and the bin.
  ASSERT_EQ(read.size(), 5u);
  ASSERT_EQ(built.size(), read.size());
  for (const NavObstacle& footprint : read) {
    EXPECT_TRUE(std::any_of(built.begin(), built.end(),
                            [&](const NavObstacle& b) { return SameBox(footprint, b); }))
        << "a footprint at " << footprint.centre.x << ", " << footprint.centre.z;
  }
}

}  // namespace
}  // namespace sushi
