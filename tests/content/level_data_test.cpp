/*
 * Exercises the level reader on text built from one small valid file: what it yields when read,
 * which defaults fill the gaps, and how its problems are worded. Broken input is made by replacing
 * a piece of that text, so each replacement has to match the spelling and spacing of the minimal
 * file exactly. A refusal shows in two ways, a false result and an error that gives the file's
 * name, the JSON path and the reason. Further tests read the shipped level from disk and feed in
 * huge or deeply nested values, whose messages must stay short.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "content/level_data.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::Replace;

// The smallest valid file; each broken case below changes one thing in it.
const char* kMinimal = R"({
  "products": {
    "salmon": { "icon": {"shape": "fish", "color": "#ff8800"}, "cost": 2, "convert": "nigiri",
                "model": [{"mesh": "capsule", "color": "#ff8800"}] },
    "nigiri": { "icon": {"shape": "sushi", "color": "#ffffff"}, "cost": 4,
                "model": [{"mesh": "box", "color": "#ffffff"}] }
  },
  "fish": {
    "salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "salmon",
                     "model": [{"mesh": "sphere", "color": "#ff8800"}] }
  },
  "instance": {
    "transitionDuration": 1,
    "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4, "capacityMax": 10,
                "diveMax": 3},
    "availableFish": ["salmon_fish"]
  },
  "underwater": {
    "fishGroups": [["salmon_fish"], ["salmon_fish"], ["salmon_fish"], ["salmon_fish"]],
    "scenery": { "rock": { "model": [{"mesh": "sphere"}] } },
    "tentaclesNumber": [1, 1, 2, 2]
  },
  "layout": [
    { "kind": "floor", "name": "Land Floor", "scene": "land", "area": [-5, -5, 5, 5] },
    { "kind": "floor", "name": "Sea Floor", "scene": "water", "area": [-5, -5, 5, 5] },
    { "kind": "spawn", "name": "Start", "scene": "land", "position": [0, 0, -1], "heading": 180 }
  ]
})";

TEST(LevelDataFile, MinimalFileGivesKindsLinkedByIdentity) {
  LevelData level;
  std::string error;
  // Fatal, because the lookups below mean nothing if the file was not read.
  ASSERT_TRUE(ParseLevelData(kMinimal, "level.json", level, error)) << error;
  const ProductObject* salmon = level.kinds.FindProduct("salmon");
  const ProductObject* nigiri = level.kinds.FindProduct("nigiri");
  ASSERT_NE(salmon, nullptr);
  // Links are pointers to the very object that FindProduct returns, not names or copies. In the
  // file salmon names nigiri ahead of nigiri's own entry, and the link has to hold all the same.
  EXPECT_EQ(salmon->convert, nigiri);
  // A product without "convert" ends the chain, which is a null pointer here.
  EXPECT_EQ(nigiri->convert, nullptr);
  EXPECT_EQ(salmon->cost, 2);
  EXPECT_EQ(salmon->icon.shape, Sprite::Shape::Fish);
  // The middle pair of "#ff8800" is 0x88, or 136, and channels are scaled from 0..255 to 0..1.
  EXPECT_NEAR(salmon->icon.color.g, 136.0f / 255.0f, 1e-6f);
  ASSERT_NE(salmon->prefab, nullptr);
  const FishObject* fish = level.kinds.FindFish("salmon_fish");
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->product, salmon);
  EXPECT_EQ(fish->wanderRadius, 3.0f);  // the default when the file leaves it out
  EXPECT_EQ(fish->wanderDuration, glm::vec2(2, 5));
  EXPECT_NE(level.kinds.FishModel(*fish), nullptr);
  EXPECT_EQ(level.instance.catcher._speed, glm::vec2(2, 6));
  // The file keeps "capacityMax" beside "speed" in the catcher's object, while the record holds it
  // in the nested `upgrades`.
  EXPECT_EQ(level.instance.catcher.upgrades.capacityMax, 10);
  // Fatal, so that the index below can't go past the end of an empty list.
  ASSERT_EQ(level.instance.availableFish.size(), 1u);
  EXPECT_EQ(level.instance.availableFish[0], fish);
}

// An edit that makes the shipped level invalid fails here, with the reader's problems printed.
TEST(LevelDataFile, ShippedFileIsValid) {
  LevelData level;
  std::string error;
  const std::string path = std::string(SUSHI_TESTS_DIR) + "/../assets/level.json";
  EXPECT_TRUE(LoadLevelData(path, level, error)) << error;
  EXPECT_FALSE(level.kinds.products.empty());
  EXPECT_FALSE(level.instance.availableFish.empty());
}

// Each case swaps `from` for `to` in the minimal file. Three limits apply to big numbers: 1e309 is
// beyond a double (about 1.8e308) and fails as JSON, with column 72 being where the number starts;
// 1e39 parses but is beyond a float (about 3.4e38); 3e9 is beyond the int limit of 2147483647. The
// conversion case closes a loop, salmon to nigiri to salmon. The "white" case includes the
// following "cost" in its search text so that it hits nigiri's icon and not its model, which has
// the same colour.
TEST(LevelDataFile, BrokenFilesNameThePlaceAndTheProblem) {
  struct Case {
    // `expected` starts with "$" when the problem has a path; the check below relies on that first
    // character, so it can't be empty.
    std::string from, to, expected;
  };
  const std::vector<Case> cases = {
      {"\"cost\": 2", "\"cost\": -1",
       "$.products.salmon.cost: must be a whole number between 0 and 99999"},
      {"\"cost\": 2", "\"cost\": \"two\"", "$.products.salmon.cost: expected a whole number"},
      {"\"convert\": \"nigiri\"", "\"convert\": \"maki\"",
       "$.products.salmon.convert: no product kind named \"maki\""},
      {"\"cost\": 4,", "\"cost\": 4, \"convert\": \"salmon\",", "the conversions form a cycle"},
      {"\"product\": \"salmon\"", "\"product\": \"tuna\"",
       "$.fish.salmon_fish.product: no product kind named \"tuna\""},
      {"\"speedMax\": 4", "\"speedMax\": 0",
       "$.instance.catcher.speedMax: must be a whole number of at least 1"},
      {"\"diveMax\": 3", "\"diveMax\": -2", "$.instance.catcher.diveMax"},
      {"\"capacity\": [5, 20]", "\"capacity\": [5.5, 20]",
       "$.instance.catcher.capacity: expected two whole numbers"},
      {"\"availableFish\": [\"salmon_fish\"]", "\"availableFish\": [\"shark\"]",
       "$.instance.availableFish[0]: no fish kind named \"shark\""},
      {"\"mesh\": \"capsule\"", "\"mesh\": \"teapot\"",
       "$.products.salmon.model[0].mesh: \"teapot\" is not one of"},
      {"\"color\": \"#ffffff\"}, \"cost\"", "\"color\": \"white\"}, \"cost\"",
       "$.products.nigiri.icon.color: expected a colour"},
      {"\"transitionDuration\": 1", "\"transitionDuration\": -1",
       "$.instance.transitionDuration: must be between 0 and 600"},
      {"\"transitionDuration\": 1", "\"transitionDurations\": 1",
       "$.instance.transitionDurations: unknown field"},
      {"\"model\": [{\"mesh\": \"box\", \"color\": \"#ffffff\"}]", "\"model\": []",
       "$.products.nigiri.model: expected an array"},
      {"\"product\": \"salmon\",", "", "$.fish.salmon_fish.product: missing"},
      {"{\n  \"products\"", "[", "$: not valid JSON"},
      // Numbers from outside are finite and fit the type they go into.
      {"\"cost\": 2", "\"cost\": 1e309",
       "$: not valid JSON at line 3, column 72: the number 1e309 is too big"},
      {"\"speed\": [2, 6]", "\"speed\": [2, 1e39]",
       "$.instance.catcher.speed: 1e+39 is too big for a number here"},
      {"\"capacity\": [5, 20]", "\"capacity\": [5, 3e9]",
       "$.instance.catcher.capacity: expected two whole numbers of at least 0 and at most "
       "2147483647"},
      {"\"cost\": 2", "\"cost\": 3000000000",
       "$.products.salmon.cost: must be a whole number between 0 and 99999"},
      {"\"transitionDuration\": 1", "\"transitionDuration\": -1e39",
       "$.instance.transitionDuration: -1e+39 is too big for a number here"},
      {"\"layout\": [", "\"layouts\": [", "$.layouts: unknown field"},
  };
  for (const auto& c : cases) {
    LevelData level;
    std::string error;
    EXPECT_FALSE(ParseLevelData(Replace(kMinimal, c.from, c.to), "level.json", level, error))
        << c.to;
    // With a path, the problem must come straight after the file's name. The cycle message has no
    // "$" at its start, so for it only the "level.json: " prefix is checked here and the wording
    // in the next check.
    EXPECT_THAT(error, HasSubstr("level.json: " + (c.expected[0] == '$' ? c.expected : "")))
        << c.to;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.to;
  }
}

// The three faults lie in separate sections, so a reader that stopped at its first problem would
// leave two of the paths out.
TEST(LevelDataFile, EveryProblemIsListed) {
  LevelData level;
  std::string error;
  std::string text = Replace(kMinimal, "\"cost\": 2", "\"cost\": -1");
  // Works on the text already changed, so the faults add up instead of replacing one another.
  text = Replace(text, "\"speedMax\": 4", "\"speedMax\": 0");
  text = Replace(text, "\"product\": \"salmon\"", "\"product\": \"tuna\"");
  EXPECT_FALSE(ParseLevelData(text, "level.json", level, error));
  EXPECT_THAT(error, HasSubstr("$.products.salmon.cost"));
  EXPECT_THAT(error, HasSubstr("$.instance.catcher.speedMax"));
  EXPECT_THAT(error, HasSubstr("$.fish.salmon_fish.product"));
}

// The camera and the fish counter have records of their own beside the player's.
TEST(LevelDataFile, CameraAndFishCounterSections) {
  LevelData level;
  std::string error;
  // Ends with the `"layout": [` that the replacement takes away, which puts the new sections in
  // front of the layout and keeps the rest of the file intact.
  const std::string sections = R"("camera": { "offset": [0, 12, -10], "eulerAngles": [50, 0, 0],
                 "sharpness": 5 },
    "fishCounter": { "position": [36, -170], "rowHeight": 80, "panelColor": "#1f17148c",
                     "iconColor": "#fa9e61", "textColor": "#000000", "rowWidth": 200 },
    "layout": [)";
  ASSERT_TRUE(
      ParseLevelData(Replace(kMinimal, "\"layout\": [", sections), "level.json", level, error))
      << error;
  EXPECT_EQ(level.camera.offset, glm::vec3(0, 12, -10));
  EXPECT_EQ(level.camera.sharpness, 5.0f);
  EXPECT_EQ(level.fishCounter.rowHeight, 80.0f);
  // The last pair is alpha: 0x8c is 140, and 140 / 255 = 0.549, within half a colour step of 0.55.
  EXPECT_NEAR(level.fishCounter.panelColor.a, 0.55f, 0.5f / 255);
  EXPECT_NEAR(level.fishCounter.iconColor.g, 0.62f, 0.5f / 255);
  // Six digits carry no alpha, so the colour comes out opaque.
  EXPECT_EQ(level.fishCounter.textColor, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(level.fishCounter.rowWidth, 200.0f);
  // A key missing from a section that is present keeps the record's default; the other keys don't
  // reset it.
  EXPECT_EQ(level.fishCounter.iconInset, FishCounterSettings{}.iconInset) << "left out";

  LevelData bare;
  ASSERT_TRUE(ParseLevelData(kMinimal, "level.json", bare, error)) << error;
  EXPECT_EQ(bare.camera.offset, CameraSettings{}.offset);
  // Written out as numbers, unlike the camera's default above, so a changed default in the record
  // fails here.
  EXPECT_EQ(bare.fishCounter.rowWidth, 220.0f);
  EXPECT_EQ(bare.fishCounter.iconInset, 8.0f);

  // The case with rowHeight 40 and iconInset 20 has two values that are each allowed alone.
  // Together they leave nothing for the icon: 40 - 2 * 20 = 0.
  const std::vector<std::pair<std::string, std::string>> broken = {
      {R"("fishCounter": { "rowHeight": 0 })", "$.fishCounter.rowHeight: must be at least 1"},
      {R"("fishCounter": { "panelColor": "#12345" })",
       "$.fishCounter.panelColor: expected a colour written #rrggbb or #rrggbbaa"},
      {R"("fishCounter": { "rowWidth": 0 })", "$.fishCounter.rowWidth: must be at least 1"},
      {R"("fishCounter": { "iconInset": -1 })", "$.fishCounter.iconInset: must be at least 0"},
      {R"("fishCounter": { "rowHeight": 40, "iconInset": 20 })",
       "$.fishCounter.iconInset: must leave room for the icon"},
      {R"("camera": { "sharpness": -1 })", "$.camera.sharpness: must be at least 0"},
      {R"("camera": { "offset": [0, 1e39, 0] })",
       "$.camera.offset: 1e+39 is too big for a number here"},
  };
  for (const auto& [section, problem] : broken) {
    LevelData bad;
    // The sections in the table have no comma at their end, so it is added here together with the
    // layout key.
    EXPECT_FALSE(ParseLevelData(Replace(kMinimal, "\"layout\": [", section + ", \"layout\": ["),
                                "level.json", bad, error));
    EXPECT_THAT(error, HasSubstr("level.json: " + problem)) << section;
  }
}

// Repeats `open`, then `inside`, then `close`: Nested("[", "]", 2, "1") gives "[[1]]". It loops
// rather than recurses, so a large depth costs no stack here.
std::string Nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inside;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Model parts nested through "children" and deeply nested values are refused with a clear
// problem, not a crash; the message stays short.
TEST(LevelDataFile, DeepNestingIsRefused) {
  // One step of the model text opens an object and an array, so 10000 steps make 20000 levels; the
  // plain arrays make 200000. Both are far beyond the limit of 64.
  const std::vector<std::string> deep = {
      Nested(R"({"mesh": "box", "children": [)", "]}", 10000, ""),
      Nested("[", "]", 200000, "1"),
  };
  for (const std::string& value : deep) {
    LevelData level;
    std::string error;
    const std::string text = Replace(kMinimal, "[\"salmon_fish\"]", "[" + value + "]");
    EXPECT_FALSE(ParseLevelData(text, "level.json", level, error));
    // The path is "$" and not the field's own, as the nesting is a problem of the whole text.
    EXPECT_THAT(error, HasSubstr("level.json: $: not valid here: nested deeper than 64 levels"));
    EXPECT_LT(error.size(), 200u);
  }
}

TEST(LevelDataFile, ALongValueIsCutShortInItsProblem) {
  LevelData level;
  std::string error;
  // An object stands where a fish's name belongs, so the problem has to quote a value of over
  // 100000 characters.
  const std::string text =
      Replace(kMinimal, "[\"salmon_fish\"]", "[{\"a\": \"" + std::string(100000, 'x') + "\"}]");
  EXPECT_FALSE(ParseLevelData(text, "level.json", level, error));
  // The value is quoted as compact JSON, without the space that the input has after the colon.
  EXPECT_THAT(error, HasSubstr("$.instance.availableFish[0]: no fish kind named {\"a\":\"xxxx"));
  EXPECT_LT(error.size(), 200u);
}

TEST(LevelDataFile, ALongUnknownKeyIsCutShortInItsPath) {
  LevelData level;
  std::string error;
  const std::string text =
      Replace(kMinimal, "\"transitionDuration\": 1", "\"" + std::string(100000, 'k') + "\": 1");
  EXPECT_FALSE(ParseLevelData(text, "level.json", level, error));
  EXPECT_THAT(error, HasSubstr("$.instance.kkkk"));
  // The cut falls inside the key, marked by "...", so the reason after it is still there to read.
  EXPECT_THAT(error, HasSubstr("...: unknown field"));
  EXPECT_LT(error.size(), 200u);
}

// A file that can't be opened is reported like any other problem, by a false result and an error
// that repeats the path as it was given.
TEST(LevelDataFile, MissingFileIsNamed) {
  LevelData level;
  std::string error;
  EXPECT_FALSE(LoadLevelData("no/such/level.json", level, error));
  EXPECT_THAT(error, HasSubstr("no/such/level.json: cannot read"));
}

}  // namespace
}  // namespace sushi
