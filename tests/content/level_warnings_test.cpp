#include "content/level_warnings.h"

#include <gmock/gmock.h>

#include "content/level_data.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Replace;

// A small level where everything can be met: salmon swims from the start at every level the
// dive card reaches (0 to 2), its drop-off feeds a table that makes nigiri, and a payment field
// unlocks eel, which swims from level 1 and has a station of its own.
testing::LevelText MetLevel() {
  testing::LevelText level;
  level.products = {
      R"("salmon": { "icon": {"shape": "fish", "color": "#ff8800"}, "cost": 2, "convert": "nigiri",
                  "model": [{"mesh": "capsule"}] })",
      R"("nigiri": { "icon": {"shape": "sushi", "color": "#ffaa66"}, "cost": 4,
                  "model": [{"mesh": "box"}] })",
      R"("eel": { "icon": {"shape": "fish", "color": "#446644"}, "cost": 3, "convert": "unagi",
               "model": [{"mesh": "capsule"}] })",
      R"("unagi": { "icon": {"shape": "sushi", "color": "#885522"}, "cost": 9,
                 "model": [{"mesh": "box"}] })"};
  level.fish = {
      R"("salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "salmon",
                       "model": [{"mesh": "sphere"}] })",
      R"("eel_fish": { "icon": {"shape": "fish", "color": "#446644"}, "product": "eel",
                    "model": [{"mesh": "capsule"}] })"};
  level.instance = R"({ "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4,
                                  "capacityMax": 10, "diveMax": 3},
                      "availableFish": ["salmon_fish"] })";
  level.underwater = R"({
    "fishGroups": [["salmon_fish"], ["salmon_fish", "eel_fish"], ["salmon_fish", "eel_fish"]],
    "scenery": { "rock": { "model": [{"mesh": "sphere"}] } },
    "tentaclesNumber": [1, 2, 3]
  })";
  level.layout = {
      R"({ "kind": "stack", "name": "SalmonDrop", "position": [-4, 0, 0], "type": "salmon",
         "backpack": true, "saveId": 1 })",
      R"({ "kind": "stack", "name": "SalmonSushi", "position": [-4, 0, 3], "take": true,
         "saveId": 2 })",
      R"({ "kind": "table", "name": "SalmonTable", "position": [-6, 0, 1],
         "input": "SalmonDrop", "output": "SalmonSushi" })",
      R"({ "kind": "stack", "name": "EelDrop", "position": [4, 0, 0], "type": "eel",
         "backpack": true, "saveId": 3 })",
      R"({ "kind": "stack", "name": "EelSushi", "position": [4, 0, 3], "take": true,
         "saveId": 4 })",
      R"({ "kind": "table", "name": "EelTable", "position": [6, 0, 1],
         "input": "EelDrop", "output": "EelSushi" })",
      R"({ "kind": "paymentField", "name": "Eel Field", "position": [0, 0, -4], "saveId": 5,
         "fish": "eel_fish", "builds": ["EelDrop", "EelSushi", "EelTable"] })"};
  return level;
}
const std::string kMetLevel = MetLevel().Text();

std::vector<std::string> WarningsOf(const std::string& text) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(ParseLevelData(text, "level.json", level, error)) << error;
  return level.warnings;
}

TEST(LevelWarnings, ALevelWhoseContentCanAllBeMetHasNone) {
  EXPECT_THAT(WarningsOf(kMetLevel), ElementsAre());
}

// Each case breaks one thing that a player could never meet; the level still reads, with the
// one warning line that names the place.
TEST(LevelWarnings, ContentThatCanNeverBeMetIsNamed) {
  struct Case {
    std::string from, to, warning;
  };
  const std::vector<Case> cases = {
      {R"("fish": "eel_fish", )", "",
       "level.json: $.fish.eel_fish: this fish kind is never unlocked (neither in "
       "instance.availableFish nor by a payment field's fish): it never swims"},
      {R"([["salmon_fish"], ["salmon_fish", "eel_fish"], ["salmon_fish", "eel_fish"]])",
       R"([["salmon_fish"], ["salmon_fish"], ["salmon_fish"], ["salmon_fish", "eel_fish"]])",
       "level.json: $.underwater.fishGroups[3]: the dive card stops at level 2 (one below "
       "instance.catcher's diveMax, 3): the entries from 3 on are never reached"},
      {R"("tentaclesNumber": [1, 2, 3])", R"("tentaclesNumber": [1, 2, 3, 4])",
       "level.json: $.underwater.tentaclesNumber[3]: the dive card stops at level 2"},
      {R"("convert": "unagi",)", "",
       "level.json: $.products.unagi: no fish gives this product and no sushi table's input "
       "takes a kind that turns into it: it is never made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_THAT(WarningsOf(Replace(kMetLevel, c.from, c.to)),
                ::testing::Contains(HasSubstr(c.warning)));
  }
}

// A station whose fish swims only where the cards never dive, or nowhere, never gets fish; the
// fish kind itself is named too.
TEST(LevelWarnings, AStationWhoseFishNeverSwimsIsNamedWithItsFish) {
  const std::vector<std::string> noEelInReach = WarningsOf(Replace(
      kMetLevel, R"([["salmon_fish"], ["salmon_fish", "eel_fish"], ["salmon_fish", "eel_fish"]])",
      R"([["salmon_fish"], ["salmon_fish"], ["salmon_fish"], ["eel_fish"]])"));
  EXPECT_THAT(noEelInReach,
              ::testing::Contains(HasSubstr(
                  "level.json: $.fish.eel_fish: this fish kind is in no fish group of a dive "
                  "level the cards reach (0 to 2): it never swims")));
  EXPECT_THAT(noEelInReach, ::testing::Contains(HasSubstr(
                                "level.json: $.layout[4]: no fish of \"eel\" swims at a dive "
                                "level the cards reach: \"EelDrop\" never gets fish")));
}

// The table of a typeless input may be fed any kind, so whatever a kind turns into is made.
TEST(LevelWarnings, ATableThatTakesAnyKindMakesEveryConvert) {
  const std::string text = Replace(kMetLevel, R"("type": "eel",
         "backpack": true, )",
                                   "");
  EXPECT_THAT(WarningsOf(text), ElementsAre());
}

TEST(LevelWarnings, TheShippedLevelHasNone) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
      << error;
  EXPECT_THAT(level.warnings, ElementsAre());
}

}  // namespace
}  // namespace sushi
