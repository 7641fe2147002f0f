/*
 * Parses a small level and checks how its helper entry is read and which mistakes in it are
 * reported. The first test compares the parsed values, then cuts the optional fields and compares
 * the defaults. The others swap one piece of the level text for a broken one and expect a problem
 * that begins with the JSON path of the wrong field. Since the pieces are found as plain text,
 * they must match the level above them in spelling and spacing.
 */
#include "content/kinds/staff.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/level_data.h"
#include "support/level_text.h"

namespace sushi {
namespace {

// A small level with a helper between a table's output and a counter's stack; each broken case
// below changes one thing in it.
const std::string kStaffLevel =
    testing::LevelText{
        .layout =
            {R"({ "kind": "stack", "name": "Out", "position": [-3, 0, 0], "saveId": 1, "take": true })",
             R"({ "kind": "stack", "name": "Bar", "position": [3, 0, 0], "saveId": 2, "type": "sushi" })",
             R"({ "kind": "stack", "name": "Drop", "position": [0, 0, 3], "saveId": 3, "type": "sushi",
      "backpack": true })",
             R"({ "kind": "obstacle", "name": "Wall", "position": [0, 0, -5] })",
             R"({ "kind": "helper", "name": "Waiter", "position": [0, 0, 0], "saveId": 4,
      "sources": ["Out"], "targets": ["Bar"], "capacity": 5, "speed": 3, "color": "#ff0000" })"}}
        .Text();

TEST(HelperLevelData, ReadsItsValues) {
  LevelData level;
  ASSERT_EQ(testing::Parse(kStaffLevel, level), "");
  const LayoutEntry* entry = level.layout.Find("Waiter");
  ASSERT_NE(entry, nullptr);
  const HelperValues& values = entry->Values<HelperValues>();
  EXPECT_EQ(values.saveId, 4);
  EXPECT_EQ(values.sources, std::vector<std::string>{"Out"});
  EXPECT_EQ(values.targets, std::vector<std::string>{"Bar"});
  EXPECT_EQ(values.capacity, 5);
  EXPECT_FLOAT_EQ(values.speed, 3.0f);
  // A colour of six hex digits carries no alpha, so the fourth component is expected to be 1,
  // fully opaque.
  EXPECT_EQ(values.color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

  // The cut starts at the comma before "capacity", so the entry still ends as valid JSON after
  // "targets".
  const std::string plain =
      testing::Replace(kStaffLevel, R"(, "capacity": 5, "speed": 3, "color": "#ff0000")", "");
  // This parses into the same `level`, so `entry` and `values` from the first parse are not read
  // beyond this point.
  ASSERT_EQ(testing::Parse(plain, level), "");
  const HelperValues& defaults = level.layout.Find("Waiter")->Values<HelperValues>();
  // Compared with a default-built HelperSettings instead of literals, so a changed default needs
  // no edit here.
  EXPECT_EQ(defaults.capacity, HelperSettings{}.capacity);
  EXPECT_FLOAT_EQ(defaults.speed, HelperSettings{}.speed);
}

TEST(HelperLevelData, ProblemsNameThePlace) {
  // Each case holds the text to find, its replacement and the expected problem. The paths put Bar
  // at 2 and Waiter at 5, one higher than their places in the list above, because another entry
  // comes first in the parsed layout.
  const std::vector<testing::BrokenText> cases = {
      {R"("sources": ["Out"])", R"("sources": ["Nothing"])",
       R"($.layout[5].sources[0]: no entry named "Nothing")"},
      {R"("targets": ["Bar"])", R"("targets": ["Bar", "Wall"])",
       R"($.layout[5].targets[1]: "Wall" is a obstacle entry; expected stack)"},
      {R"("sources": ["Out"])", R"("sources": ["Bar"])",
       R"($.layout[5].sources[0]: "Bar" does not hand out products (it has no "take"))"},
      {R"("targets": ["Bar"])", R"("targets": ["Out"])",
       R"($.layout[5].targets[0]: "Out" hands out products ("take") instead of receiving them)"},
      {R"("targets": ["Bar"])", R"("targets": ["Drop"])",
       R"($.layout[5].targets[0]: "Drop" fills from the fish hold ("backpack"), not from the hands)"},
      {R"("sources": ["Out"])", R"("sources": [])",
       "$.layout[5].sources: expected at least one stack name"},
      {R"("targets": ["Bar"], )", "", "$.layout[5].targets: missing"},
      {R"("sources": ["Out"])", R"("sources": "Out")",
       "$.layout[5].sources: expected an array of entry names"},
      {R"("saveId": 4,)", R"("saveId": 2,)",
       R"($.layout[5].saveId: save id 2 is already used by "Bar" ($.layout[2]))"},
      {R"("saveId": 4,)", "", "$.layout[5].saveId: missing"},
      {R"("capacity": 5)", R"("capacity": 0)",
       "$.layout[5].capacity: must be a whole number between 1 and 40"},
      {R"("capacity": 5)", R"("capacity": 2.5)", "$.layout[5].capacity: expected a whole number"},
      {R"("speed": 3)", R"("speed": 0)", "$.layout[5].speed: must be above 0"},
      {R"("speed": 3)", R"("speed": "fast")", "$.layout[5].speed: expected a number"},
      {R"("color": "#ff0000")", R"("colour": "#ff0000")", "$.layout[5].colour: unknown field"},
  };
  testing::ExpectProblems(kStaffLevel, cases);
}

TEST(HelperLevelData, AStackThatOnlyAZoneServesIsNeitherSourceNorTarget) {
  // The inner replacement reaches "Out", the only entry with "take". The outer one reaches "Bar"
  // alone, since in "Drop" a comma follows "sushi" instead of the closing brace.
  const std::string zoned = testing::Replace(
      testing::Replace(kStaffLevel, R"("take": true })", R"("take": true, "interactive": true })"),
      R"("type": "sushi" })", R"("type": "sushi", "interactive": true })");
  // Both problems are expected from the same text, so the one in the sources must not hide the one
  // in the targets.
  testing::ExpectProblem(
      zoned, R"($.layout[5].sources[0]: "Out" is served only by a zone ("interactive"))");
  testing::ExpectProblem(
      zoned, R"($.layout[5].targets[0]: "Bar" is served only by a zone ("interactive"))");
}

}  // namespace
}  // namespace sushi
