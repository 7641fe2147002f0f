#include "content/level/water_section.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "content/level_data.h"
#include "content/shipped_level.h"
#include "fishing/fish.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ParseLevel;
using testing::Replace;
using testing::ShippedLevelJson;

// A small valid file with two fish kinds (only salmon available from the start, eel never) and a
// catcher whose dive card stops at level 2 (one below its diveMax of 3): one fish group and one
// tentacle count for each of the levels 0 to 2. Each broken case changes one thing in its
// "underwater".
testing::LevelText WaterLevel() {
  testing::LevelText level;
  level.fish = {
      R"("salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "sushi",
                     "speed": 2.5, "radius": 0.4, "model": [{"mesh": "sphere"}] })",
      R"("eel_fish": { "icon": {"shape": "fish", "color": "#338800"}, "product": "sushi",
                  "model": [{"mesh": "capsule"}] })"};
  level.instance = R"({
    "catcher": {"speed": [2, 6], "capacity": [5, 20], "speedMax": 4, "capacityMax": 10,
                "diveMax": 3},
    "availableFish": ["salmon_fish"]
  })";
  level.underwater = R"({
    "fieldMin": [30, -6, 40], "fieldMax": [90, -3, 80],
    "fishNumber": [10, 40], "corralNumber": [5, 25],
    "fishGroups": [["salmon_fish"], ["salmon_fish", "eel_fish"], ["eel_fish", "salmon_fish"]],
    "scenery": { "rock": { "model": [{"mesh": "sphere"}] },
                 "weed": { "model": [{"mesh": "capsule"}] } },
    "fisher": {"cooldown": 0.5, "distance": 4},
    "tentaclesNumber": [1, 2, 3],
    "tentacle": {"position": [0, 1, 0], "segments": 6, "baseRadius": 0.3, "tipRadius": 0.1},
    "walls": {"top": 2, "thickness": 0.5, "color": "#33445566"},
    "hint": {"text": "Catch!"}
  })";
  return level;
}
const std::string kWaterLevel = WaterLevel().Text();

TEST(WaterData, TheFileGivesTheSceneItsValuesAndTemplates) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelData(kWaterLevel, "level.json", level, error)) << error;
  const WaterSettings& water = level.water;
  EXPECT_EQ(water.fieldMin, glm::vec3(30, -6, 40));
  EXPECT_EQ(water.fishNumber, glm::ivec2(10, 40));
  EXPECT_EQ(water.corralNumber, glm::ivec2(5, 25));
  const FishObject* salmon = level.kinds.FindFish("salmon_fish");
  const FishObject* eel = level.kinds.FindFish("eel_fish");
  ASSERT_EQ(water.fishGroups.size(), 3u);
  EXPECT_EQ(water.fishGroups[2], (std::vector<const FishObject*>{eel, salmon}));
  ASSERT_EQ(water.scenery.size(), 2u);
  EXPECT_EQ(water.scenery[0]->name, "rock");
  EXPECT_EQ(water.tentaclesNumber, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(water.cooldown, 0.5f);
  EXPECT_EQ(water.wallTop, 2.0f);
  EXPECT_EQ(water.hintText, "Catch!");
  // Eel is never unlocked here: the one thing the game warns about.
  EXPECT_THAT(level.warnings,
              ::testing::ElementsAre(HasSubstr("level.json: $.fish.eel_fish: this fish kind is "
                                               "never unlocked")));

  // The fish template carries its kind and its agent; the tentacle rests where the file says.
  Engine engine;
  GameObject& fish = engine.Instantiate(*level.kinds.FishModel(*salmon));
  ASSERT_NE(fish.GetComponent<Fish>(), nullptr);
  EXPECT_EQ(fish.GetComponent<Fish>()->item(), salmon);
  EXPECT_EQ(fish.GetComponent<Fish>()->agent.get(), fish.GetComponent<NavAgent>());
  EXPECT_EQ(fish.GetComponent<NavAgent>()->speed, 2.5f);
  EXPECT_EQ(fish.GetComponent<NavAgent>()->radius, 0.4f);
  ASSERT_NE(water.tentacle, nullptr);
  GameObject& tentacle = engine.Instantiate(*water.tentacle);
  EXPECT_EQ(tentacle.transform().localPosition(), glm::vec3(0, 1, 0));
}

TEST(WaterData, BrokenValuesAreNamedWithTheirPlace) {
  const std::vector<testing::BrokenText> cases = {
      {R"("fishGroups": [["salmon_fish"], ["salmon_fish", "eel_fish"], ["eel_fish", "salmon_fish"]])",
       R"("fishGroups": [["salmon_fish"], ["salmon_fish"]])",
       "$.underwater.fishGroups: expected 3 fish groups, one per dive level the dive card reaches "
       "(0 to 2, one below the catcher's diveMax of 3); dive level 2 has none"},
      {R"(["salmon_fish", "eel_fish"])", R"(["salmon_fish", "shark"])",
       "$.underwater.fishGroups[1][1]: no fish kind named \"shark\""},
      {R"(["salmon_fish", "eel_fish"])", "[]",
       "$.underwater.fishGroups[1]: expected an array of at least one fish kind name"},
      {R"("scenery": { "rock": { "model": [{"mesh": "sphere"}] },
                 "weed": { "model": [{"mesh": "capsule"}] } })",
       R"("scenery": {})",
       "$.underwater.scenery: expected an object of at least one scenery kind, by name"},
      {R"("tentaclesNumber": [1, 2, 3])", R"("tentaclesNumber": [1, 2])",
       "$.underwater.tentaclesNumber: expected 3 tentacle counts"},
      {R"("tentaclesNumber": [1, 2, 3])", R"("tentaclesNumber": [1, 0, 3])",
       "$.underwater.tentaclesNumber[1]: "},
      {R"("fishNumber": [10, 40])", R"("fishNumber": [10, 4.5])",
       "$.underwater.fishNumber: expected two whole numbers from 0 to 1000"},
      {R"("fieldMin": [30, -6, 40])", R"("fieldMin": [30, 2, 40])",
       "$.underwater.fieldMin: expected [width, floor height, length]"},
      {R"("tipRadius": 0.1)", R"("tipRadius": 0.5)",
       "$.underwater.tentacle.tipRadius: must not be above baseRadius"},
      {R"("hint": {"text": "Catch!"})", R"("hint": {"txt": "Catch!"})",
       "$.underwater.hint.txt: unknown field"},
      {R"("fishNumber": [10, 40],)", R"("fishNumber": [10, 40], "fishWaterShare": 1.5,)",
       "$.underwater.fishWaterShare: "},
      {R"("salmon_fish": { "icon")",
       R"("salmon_fish": { "icon": {"shape": "fish", "color": "#ff8800"}, "product": "sushi",
                     "speed": -1, "model": [{"mesh": "sphere"}] },
    "unused": { "icon")",
       "$.fish.salmon_fish.speed: "},
  };
  testing::ExpectProblems(kWaterLevel, cases);
}

// The fish take the file's share of the water's tint and fog, every kind and every part of its
// model; the scenery keeps all of it.
TEST(WaterData, TheFishTakeTheFilesShareOfTheWatersColour) {
  struct Case {
    const char* given;
    float share;
  };
  const Case cases[] = {
      {"", 0.15f}, {R"("fishWaterShare": 0.6,)", 0.6f}, {R"("fishWaterShare": 0,)", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    LevelData level;
    std::string error;
    ASSERT_TRUE(ParseLevelData(Replace(kWaterLevel, R"("fishNumber": [10, 40],)",
                                       std::string(R"("fishNumber": [10, 40],)") + c.given),
                               "level.json", level, error))
        << error;
    EXPECT_EQ(level.water.fishWaterShare, c.share);
    Engine engine;
    for (const FishObject& kind : level.kinds.fish) {
      SCOPED_TRACE(kind.name);
      GameObject& fish = engine.Instantiate(*level.kinds.FishModel(kind));
      const auto meshes = fish.GetComponentsInChildren<MeshRenderer>(true);
      ASSERT_FALSE(meshes.empty());
      for (const MeshRenderer* mesh : meshes) EXPECT_EQ(mesh->waterShare, c.share);
      EXPECT_NE(fish.GetComponent<Fish>(), nullptr);  // still the kind's whole template
    }
    GameObject& rock = engine.Instantiate(*level.water.scenery[0]);
    for (const MeshRenderer* mesh : rock.GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_EQ(mesh->waterShare, 1.0f);
    }
  }
}

// The hue of a colour in degrees, 0 to 360; 0 for a grey.
float HueOf(glm::vec3 c) {
  const float top = std::max({c.r, c.g, c.b});
  const float range = top - std::min({c.r, c.g, c.b});
  if (range <= 0.0f) return 0.0f;
  if (top == c.r) return 60.0f * std::fmod((c.g - c.b) / range + 6.0f, 6.0f);
  if (top == c.g) return 60.0f * ((c.b - c.r) / range + 2.0f);
  return 60.0f * ((c.r - c.g) / range + 4.0f);
}

// What the fish counter and the backpack show of a kind reads as the fish that swims: each
// shipped fish kind's icon has the hue of its model's body (the model's first part).
TEST(WaterData, TheShippedFishIconsWearTheirModelsColour) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevel(ShippedLevelJson(), level, error)) << error;
  ASSERT_FALSE(level.kinds.fish.empty());
  Engine engine;
  for (const FishObject& kind : level.kinds.fish) {
    SCOPED_TRACE(kind.name);
    GameObject& fish = engine.Instantiate(*level.kinds.FishModel(kind));
    const MeshRenderer* body = fish.GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const float apart =
        std::fabs(HueOf(glm::vec3(kind.icon.color)) - HueOf(glm::vec3(body->color)));
    EXPECT_LT(std::min(apart, 360.0f - apart), 15.0f)
        << "icon " << ColorText(kind.icon.color) << ", body " << ColorText(body->color);
  }
}

TEST(WaterData, TheSectionIsRequired) {
  // Starts from the parts and not from the joined text, since a whole section has to go.
  testing::LevelText level = WaterLevel();
  level.underwater.clear();
  testing::ExpectProblem(level.Text(), "$.underwater: missing");
}

// A group whose kinds can never be unlocked is playable (the dive ends at once), so it is a
// warning naming the group, not a refusal.
TEST(WaterData, AGroupWithNoUnlockableFishIsAWarning) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(
      ParseLevelData(Replace(kWaterLevel, R"(["eel_fish", "salmon_fish"])", R"(["eel_fish"])"),
                     "level.json", level, error))
      << error;
  EXPECT_THAT(level.warnings,
              ::testing::Contains(HasSubstr("level.json: $.underwater.fishGroups[2]: no fish "
                                            "kind of this group can be unlocked")));
}

TEST(WaterData, AFishKindAPaymentFieldUnlocksCanSwim) {
  // The same eel-only group as in the test before, but now a payment field names eel as its fish.
  // That gives the player a way to unlock it, so the warning must not appear.
  testing::LevelText withField = WaterLevel();
  withField.layout = {R"({ "kind": "paymentField", "name": "Eel Field", "saveId": 1,
                          "fish": "eel_fish" })"};
  const std::string text =
      Replace(withField.Text(), R"(["eel_fish", "salmon_fish"])", R"(["eel_fish"])");
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelData(text, "level.json", level, error)) << error;
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(level.warnings.empty()) << level.warnings.front();
}

}  // namespace
}  // namespace sushi
