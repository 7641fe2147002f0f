/*
 * Checks how layout entries are read from JSON: defaults, references by name, save ids, the limits
 * on each field and the wording of the problems. Read wraps the given entries in an array, reads
 * them against a list of kinds and returns the report, which is empty when all is well. The first
 * tests use two made-up kinds that refer to each other, the later ones the game's real kinds with
 * their rules for a whole scene. Nothing is built here; the tests look only at the filled layout
 * and the report.
 */
#include "content/level/layout.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "content/kinds/ground.h"
#include "content/kinds/layout_kinds.h"
#include "content/level_data.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Test-only kinds that point at each other, as stations will: a table takes from one stack and
// puts on another.
struct StackValues {
  // Stays at 4 when an entry gives no capacity; a given one must be at least 1.
  int capacity = 4;
  int saveId = 0;
};
struct TableValues {
  std::string input;
  std::string output;
};
// The save id differs from a plain number field: besides being at least 0, a given id may not be
// used by a second entry.
const LayoutFields<StackValues> kStackFields = {
    field::Int("capacity", &StackValues::capacity, AtLeast(1)),
    LayoutSaveId("saveId", &StackValues::saveId),
};
// Both references accept only stacks. The input has to be given, while the output may be left out.
const LayoutFields<TableValues> kTableFields = {
    LayoutRef("input", &TableValues::input, {"stack"}).Required(),
    LayoutRef("output", &TableValues::output, {"stack"}),
};
// The order matters to the tests: the problem for an unknown kind lists the names as "stack,
// table". The null builders are enough because these entries are only read.
const std::vector<LayoutKind>& TestKinds() {
  static const std::vector<LayoutKind> kinds = {
      MakeLayoutKind<StackValues>("stack", kStackFields, nullptr),
      MakeLayoutKind<TableValues>("table", kTableFields, nullptr),
  };
  return kinds;
}

// Uses the made-up kinds unless the caller passes others. Text that does not parse leaves the
// layout as it was, and the report then holds the parse problem.
std::string Read(const std::string& entries, Layout& layout,
                 const std::vector<LayoutKind>& kinds = TestKinds()) {
  JsonReader reader("level.json");
  nlohmann::json root;
  if (reader.Parse("[" + entries + "]", root)) ReadLayout(reader, root, "$.layout", kinds, layout);
  return reader.Report();
}

TEST(Layout, EntriesKeepTheirValuesAndReferencesResolveByName) {
  Layout layout;
  const std::string error = Read(R"(
      { "kind": "stack", "name": "Fish Stack", "position": [1, 0, 2], "heading": 90 },
      { "kind": "stack", "name": "Sushi Stack", "capacity": 8, "saveId": 1 },
      { "kind": "table", "name": "Table", "input": "Fish Stack", "output": "Sushi Stack" })",
                                 layout);
  ASSERT_EQ(error, "");
  ASSERT_EQ(layout.entries.size(), 3u);
  EXPECT_EQ(layout.entries[0].position, glm::vec3(1, 0, 2));
  EXPECT_EQ(layout.entries[0].heading, 90.0f);
  EXPECT_EQ(layout.entries[0].scene, "land");
  EXPECT_EQ(layout.entries[0].Values<StackValues>().capacity, 4) << "the default";
  EXPECT_EQ(layout.entries[1].Values<StackValues>().capacity, 8);
  const auto& table = layout.Find("Table")->Values<TableValues>();
  // A reference stays a name in the values and is looked up when needed. Comparing addresses shows
  // that Find returns the entry in the layout itself, not a copy.
  EXPECT_EQ(layout.Find(table.input), &layout.entries[0]);
  EXPECT_EQ(layout.Find(table.output), &layout.entries[1]);
}

TEST(Layout, ProblemsNameThePlace) {
  struct Case {
    std::string entries, problem;
  };
  // Each case pairs entries with the path and the text expected for them. 1e39 is valid JSON and
  // fits a double, but a float ends near 3.4e38, so it is refused as too big before the range of a
  // heading comes into play.
  const std::vector<Case> cases = {
      {R"({ "kind": "table", "name": "T", "input": "Nothing" })",
       R"($.layout[0].input: no entry named "Nothing")"},
      {R"({ "kind": "table", "name": "A", "input": "B" }, { "kind": "table", "name": "B", "input": "A" })",
       R"($.layout[0].input: "B" is a table entry; expected stack)"},
      {R"({ "kind": "stack", "name": "S", "scene": "water" }, { "kind": "table", "name": "T", "input": "S" })",
       R"($.layout[1].input: "S" stands in the water scene, not the land scene)"},
      {R"({ "kind": "table", "name": "T" })", "$.layout[0].input: missing"},
      {R"({ "kind": "stack", "name": "S" }, { "kind": "stack", "name": "S" })",
       R"($.layout[1].name: "S" is already the name of $.layout[0])"},
      {R"({ "kind": "chair", "name": "C" })",
       R"($.layout[0].kind: "chair" is not one of stack, table)"},
      {R"({ "kind": "stack" })", "$.layout[0].name: missing"},
      {R"({ "name": "S" })", "$.layout[0].kind: missing"},
      {R"({ "kind": "stack", "name": "" })", "$.layout[0].name: must not be empty"},
      {R"({ "kind": "stack", "name": "S", "capacty": 3 })", "$.layout[0].capacty: unknown field"},
      {R"({ "kind": "stack", "name": "S", "capacity": 0 })",
       "$.layout[0].capacity: must be a whole number of at least 1"},
      {R"({ "kind": "stack", "name": "S", "scene": "moon" })",
       R"($.layout[0].scene: "moon" is not one of land, water)"},
      {R"({ "kind": "stack", "name": "S", "heading": 1e39 })",
       "$.layout[0].heading: 1e+39 is too big for a number here"},
      {R"({ "kind": "stack", "name": "S", "heading": 400 })",
       "$.layout[0].heading: must be between -360 and 360"},
      {R"({ "kind": "stack", "name": "S", "position": [0, 1e39, 0] })",
       "$.layout[0].position: 1e+39 is too big for a number here"},
      {R"(7)", "$.layout[0]: expected an object"},
      {R"({ "kind": "stack", "name": "A", "saveId": 3 }, { "kind": "stack", "name": "B", "saveId": 3 })",
       R"($.layout[1].saveId: save id 3 is already used by "A" ($.layout[0]))"},
      {R"({ "kind": "stack", "name": "S", "saveId": -1 })",
       "$.layout[0].saveId: must be a whole number of at least 0"},
  };
  // Looks for the problem anywhere in the report, because one mistake can bring others with it:
  // two tables that name each other are both wrong, and the case checks only the first.
  for (const Case& c : cases) {
    Layout layout;
    EXPECT_THAT(Read(c.entries, layout), HasSubstr("level.json: " + c.problem)) << c.entries;
  }
}

TEST(Layout, EveryProblemIsListed) {
  Layout layout;
  // Holds four mistakes of different sorts: two names that do not exist, a name used twice and a
  // capacity below 1. All have to appear in one report, so reading may not stop at the first, nor
  // may a bad field keep the references from being checked.
  const std::string error = Read(R"(
      { "kind": "table", "name": "T", "input": "X", "output": "Y" },
      { "kind": "stack", "name": "T", "capacity": -1 })",
                                 layout);
  EXPECT_THAT(error, HasSubstr("$.layout[0].input"));
  EXPECT_THAT(error, HasSubstr("$.layout[0].output"));
  EXPECT_THAT(error, HasSubstr("$.layout[1].name"));
  EXPECT_THAT(error, HasSubstr("$.layout[1].capacity"));
}

// The game's own kinds.
std::string Floors() {
  // Each of the two scenes needs a floor, so these two entries are the smallest layout the game's
  // kinds accept. They take places 0 and 1, which is why entries added by the tests start at
  // $.layout[2].
  return R"({ "kind": "floor", "name": "F", "area": [-5, -5, 5, 5] },
            { "kind": "floor", "name": "W", "scene": "water", "area": [-5, -5, 5, 5] })";
}

// Gives entries that each begin with a comma, to be appended to the floors. The index makes every
// name unique.
std::string Obstacles(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The doubled braces come out as single ones in the JSON. The x position runs from -4 to 4 and
    // starts over, as i = 0 gives -4, i = 8 gives 4 and i = 9 gives -4 again, so any number of
    // obstacles stays on the floor.
    text += fmt::format(R"(, {{ "kind": "obstacle", "name": "O{}", "position": [{}, 0, 0] }})", i,
                        i % 9 - 4);
  }
  return text;
}

TEST(GameLayout, FloorsObstaclesAndSpawnPoints) {
  Layout layout;
  const std::string error = Read(Floors() + R"(,
      { "kind": "spawn", "name": "Start", "position": [0, 0, -1], "heading": 180 },
      { "kind": "obstacle", "name": "Counter", "position": [1, 0, 2], "heading": 15,
        "size": [6, 1, 1.5], "color": "#94613f" })",
                                 layout, GameLayoutKinds());
  ASSERT_EQ(error, "");
  EXPECT_EQ(FindSpawn(layout, "land").position, glm::vec3(0, 0, -1));
  EXPECT_EQ(FindSpawn(layout, "land").heading, 180.0f);
  // A scene without a spawn entry is no problem; the lookup falls back to a default.
  EXPECT_EQ(FindSpawn(layout, "water").position, glm::vec3(0.0f)) << "no spawn: the origin";
  ASSERT_EQ(FloorAreas(layout, "water").size(), 1u);
  // The area is written as minX, minZ, maxX, maxZ, so this is the third number.
  EXPECT_EQ(FloorAreas(layout, "water")[0].maxX, 5.0f);
  const auto& counter = layout.Find("Counter")->Values<ObstacleValues>();
  EXPECT_EQ(counter.size, glm::vec3(6, 1, 1.5f));
  EXPECT_EQ(layout.Find("Counter")->heading, 15.0f);
}

TEST(GameLayout, ProblemsOfTheGamesKinds) {
  struct Case {
    std::string entries, problem;
  };
  // The area [1, -1, -1, 1] fails because its minX of 1 is not below its maxX of -1. With two
  // spawns the problem is put on the second, entry 3. With 501 obstacles after two floors, the
  // last stands at 2 + 500 = 502, which is the first one over the cap. A scene without a floor has
  // no entry to blame, so the path is the layout itself.
  const std::vector<Case> cases = {
      {R"({ "kind": "floor", "name": "F", "area": [-5, -5, 5, 5] })",
       "$.layout: the water scene needs at least 1 floor entry"},
      {Floors() + R"(, { "kind": "floor", "name": "G", "area": [1, -1, -1, 1] })",
       "$.layout[2].area: expected minX < maxX and minZ < maxZ"},
      {Floors() + R"(, { "kind": "floor", "name": "G", "area": [1, -1, 1] })",
       "$.layout[2].area: expected an array of four numbers"},
      {Floors() + R"(, { "kind": "floor", "name": "G", "area": [0, 0, 1, 1], "heading": 90 })",
       "$.layout[2].heading: unknown field"},
      {Floors() + R"(, { "kind": "obstacle", "name": "O", "size": [1, 0, 1] })",
       "$.layout[2].size: expected three numbers, each above 0"},
      {Floors() + R"(, { "kind": "spawn", "name": "A" }, { "kind": "spawn", "name": "B" })",
       "$.layout[3]: the land scene has more than 1 spawn entry"},
      {Floors() + Obstacles(kMaxObstaclesPerScene + 1),
       "$.layout[502]: the land scene has more than 500 obstacle entries: the game could not "
       "build its walkable surface in time"},
  };
  for (const Case& c : cases) {
    Layout layout;
    // The entries are cut to 200 characters in the failure message, since the obstacle case would
    // otherwise print hundreds of them.
    EXPECT_THAT(Read(c.entries, layout, GameLayoutKinds()), HasSubstr("level.json: " + c.problem))
        << c.entries.substr(0, 200);
  }
  // Exactly 500 obstacles must give an empty report. Together with the case of 501 above, this
  // fixes the limit from both sides.
  Layout full;
  EXPECT_EQ(Read(Floors() + Obstacles(kMaxObstaclesPerScene), full, GameLayoutKinds()), "")
      << "the cap itself is allowed";
}

}  // namespace
}  // namespace sushi
