#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/player.h"
#include "app/application.h"
#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "economy/payment_field.h"
#include "fishing/fish.h"
#include "fishing/fish_counter.h"
#include "fishing/fisher.h"
#include "fishing/underwater.h"
#include "interaction/interact_notice.h"
#include "platform/scenes.h"
#include "platform/ui/ui_text.h"
#include "support/quiet_app.h"

// One whole dive of the shipped game, read through its trace: the land player dives (from code, as
// a "dive" zone makes it, or walked onto the shipped dive zone by a scenario), swims in "Water"
// until the hold is full, and is pulled back to land.

namespace sushi {
namespace {

using Json = nlohmann::json;

// The dive zone's record: the water point a step out from the player, the land point where it
// stands.
constexpr double kDiveAt = 1.5;
// A little after a dive from the zone has reached the water.
constexpr double kSwimFrom = 8.0;

// How the dive starts: as a firing "dive" zone does it, from code, or by a scenario that walks the
// player onto the shipped "DiveZone" and lets it stand there.
enum class Start { FromCode, OnTheDiveZone };

// A swim that turns a quarter every 1.5 s from `swimAt` on, so that the player crosses the field.
Scenario SwimScenario(Start start) {
  Scenario scenario;
  scenario.seed = 7;
  double swimAt = 3.0;
  if (start == Start::OnTheDiveZone) {
    scenario.input.push_back({0.1, std::nullopt, "", "DiveZone", "$.input[0]"});
    // The walk, the zone's bar and the dive take about 5 s; the stick stays the walk's till then.
    swimAt = 9.0;
  }
  const glm::vec2 turns[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
  for (int i = 0; i < 120; ++i) {
    scenario.input.push_back({swimAt + 1.5 * i, turns[i % 4] * (i % 8 < 4 ? 1.0f : 0.6f)});
  }
  return scenario;
}

struct DiveRun {
  std::vector<std::string> lines;
  std::string counterText;
  glm::vec3 landPosition{0.0f};
  glm::vec3 shore{0.0f};
  bool isBack = false;
};

DiveRun PlayADive(const LevelData& level, Start start = Start::FromCode) {
  DiveRun run;
  Application app;
  app.trace().SetSink([&run](const std::string& line) { run.lines.push_back(line); });
  EXPECT_TRUE(testing::StartQuiet(app, SwimScenario(start), level, 7));
  Engine& engine = app.engine();
  while (engine.clock().time() < kDiveAt) app.Step();
  if (start == Start::FromCode) {
    Player* diver = engine.FindObjectOfType<Player>();
    if (diver == nullptr) return run;
    run.shore = diver->transform().position();
    const glm::vec3 water = run.shore + diver->transform().forward() * 2.0f;
    // What a "dive" zone does when it fires.
    Instance::Singleton->returnStruct = ReturnStruct(water, run.shore);
    diver->Dive();
  } else {
    for (const auto& object : engine.objects()) {
      if (object->name() == "DiveZone") run.shore = object->transform().position();
    }
  }
  // Down, the whole catch, and back up: within three minutes of swimming the same turns.
  bool wasUnderwater = false;
  for (int frame = 0; frame < 60 * 180 && !run.isBack; ++frame) {
    app.Step();
    const bool underwater = engine.scenes().activeName() == "Water";
    wasUnderwater = wasUnderwater || underwater;
    run.isBack = wasUnderwater && engine.scenes().activeName() == "Game";
  }
  // The jump ashore, up to where the player has control again.
  for (int frame = 0; frame < 120; ++frame) {
    const Player* back = engine.FindObjectOfType<Player>();
    if (back != nullptr && back->control()) {
      run.landPosition = back->transform().position();
      break;
    }
    app.Step();
  }
  if (const FishCounter* counter = engine.FindObjectOfType<FishCounter>()) {
    if (counter->capacityText) run.counterText = counter->capacityText->text;
  }
  app.Finish();
  return run;
}

std::vector<Json> Events(const DiveRun& run, const std::string& kind) {
  std::vector<Json> events;
  for (const std::string& line : run.lines) {
    Json event = Json::parse(line);
    if (event["ev"] == kind) events.push_back(std::move(event));
  }
  return events;
}

// The frame of the last such event; -1 without one.
std::int64_t FrameOf(const DiveRun& run, const std::string& kind, const std::string& name = "") {
  std::int64_t frame = -1;
  for (const Json& event : Events(run, kind)) {
    if (name.empty() || event.value("name", "") == name) frame = event["frame"];
  }
  return frame;
}

class DiveRunTest : public ::testing::Test {
 protected:
  static void ExpectAWholeDive(const DiveRun& run);
  DiveRunTest() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
        << error;
  }
  LevelData level;
};

TEST_F(DiveRunTest, ADiveCatchesAFullHoldAndComesBackAshore) {
  for (const Start start : {Start::FromCode, Start::OnTheDiveZone}) {
    SCOPED_TRACE(start == Start::FromCode ? "a dive from code" : "a dive from the dive zone");
    const DiveRun run = PlayADive(level, start);
    ExpectAWholeDive(run);
    if (start == Start::OnTheDiveZone) {
      const std::int64_t arrived = FrameOf(run, "walk.arrived", "DiveZone");
      const std::int64_t fired = FrameOf(run, "zone.fire", "DiveZone");
      ASSERT_GE(arrived, 0) << "the walk never reached the dive zone";
      EXPECT_GT(fired, arrived);
      EXPECT_GE(FrameOf(run, "player.dive"), fired);
    }
  }
}

void DiveRunTest::ExpectAWholeDive(const DiveRun& run) {
  ASSERT_TRUE(run.isBack) << "never came back to land";
  const std::int64_t dive = FrameOf(run, "player.dive");
  const std::int64_t water = FrameOf(run, "scene.active", "Water");
  ASSERT_GE(dive, 0);
  ASSERT_GT(water, dive);

  // The position is saved at the dive, and not again in that land scene.
  std::vector<std::int64_t> saves;
  for (const Json& event : Events(run, "store.set")) {
    const std::string key = event["key"];
    if (key.rfind("position_", 0) == 0) saves.push_back(event["frame"]);
  }
  EXPECT_EQ(std::count(saves.begin(), saves.end(), dive), 3) << "x, y and z at the dive";
  for (std::int64_t frame : saves) {
    EXPECT_FALSE(frame > dive && frame <= water) << "a save after the dive, frame " << frame;
  }

  // One fish per cooldown at most, until the hold holds the catcher's capacity (5 at first).
  const std::vector<Json> catches = Events(run, "catch");
  ASSERT_EQ(catches.size(), 5u);
  for (std::size_t i = 1; i < catches.size(); ++i) {
    EXPECT_GE(catches[i]["frame"].get<std::int64_t>() - catches[i - 1]["frame"].get<std::int64_t>(),
              60)
        << "two catches within one cooldown";
  }
  std::int64_t full = -1;
  for (const Json& event : Events(run, "hold")) {
    if (event["count"] == 5 && full < 0) full = event["frame"];
  }
  ASSERT_GT(full, water);
  // The return starts 1 s after the last fish joined the hold.
  EXPECT_EQ(FrameOf(run, "player.return"), full + 60);
  EXPECT_GT(FrameOf(run, "scene.active", "Game"), full);
  // Ashore at the dive zone's land point, with the catch on the counter.
  EXPECT_LT(glm::distance(run.landPosition, run.shore), 1e-3f);
  EXPECT_EQ(run.counterText, "5/5");
}

// How far the player swims in one second of a full stick to the right, shortly after diving from
// the dive zone; with `buySpeed`, a speed level is bought in the upgrades panel on land first.
float SwimAfterTheDive(const LevelData& level, bool buySpeed) {
  Scenario scenario;
  scenario.seed = 7;
  scenario.store.push_back({"money", 900});
  if (buySpeed) {
    scenario.input.push_back({0.2, std::nullopt, "OpenUpgrades"});
    scenario.input.push_back({0.6, std::nullopt, "UpgradeSpeed"});
    scenario.input.push_back({0.8, std::nullopt, "CloseUpgrades"});
  }
  scenario.input.push_back({1.0, std::nullopt, "", "DiveZone", "$.input[3]"});
  scenario.input.push_back({kSwimFrom, glm::vec2(1.0f, 0.0f)});
  scenario.input.push_back({kSwimFrom + 1.0, glm::vec2(0.0f)});
  Application app;
  EXPECT_TRUE(testing::StartQuiet(app, scenario, level, 7));
  Engine& engine = app.engine();
  const auto swimmerX = [&engine]() -> std::optional<float> {
    if (engine.scenes().activeName() != "Water") return std::nullopt;
    const Player* swimmer = engine.FindObjectOfType<Player>();
    if (swimmer == nullptr) return std::nullopt;
    return swimmer->transform().position().x;
  };
  while (engine.clock().time() < kSwimFrom) app.Step();
  const std::optional<float> from = swimmerX();
  while (engine.clock().time() < kSwimFrom + 1.0) app.Step();
  const std::optional<float> to = swimmerX();
  EXPECT_TRUE(from && to) << "not under water while swimming";
  return from && to ? *to - *from : 0.0f;
}

TEST_F(DiveRunTest, ASpeedLevelBoughtOnLandMakesTheNextDiveSwimFaster) {
  const float before = SwimAfterTheDive(level, false);
  const float after = SwimAfterTheDive(level, true);
  EXPECT_GT(before, 0.5f);
  EXPECT_GT(after, before * 1.05f) << "from " << before << " to " << after;
}

// A dive level bought in the upgrades panel on land, then a dive from the dive zone in the same
// run, with tuna unlocked by the field that reveals the second counter: the water scene is the new
// level's, its size, its fish, its group of kinds and its tentacles.
TEST_F(DiveRunTest, ADiveLevelBoughtInThePanelShapesTheDiveThatFollows) {
  Scenario scenario;
  scenario.seed = 7;
  // The dive card opens once speed and capacity reach level 2.
  scenario.store = {{"money", 5000}, {"speed_level", 2}, {"capacity_level", 2}};
  const LayoutEntry* tunaField = level.layout.Find("Second Counter Field");
  ASSERT_NE(tunaField, nullptr);
  scenario.store.push_back(
      {PaymentField::PurchaseKey(tunaField->Values<PaymentFieldValues>().saveId), 1});
  scenario.input.push_back({0.2, std::nullopt, "OpenUpgrades"});
  scenario.input.push_back({0.6, std::nullopt, "UpgradeDive"});
  scenario.input.push_back({0.8, std::nullopt, "CloseUpgrades"});
  scenario.input.push_back({1.0, std::nullopt, "", "DiveZone", "$.input[3]"});
  Application app;
  ASSERT_TRUE(testing::StartQuiet(app, scenario, level, 7));
  Engine& engine = app.engine();
  for (int frame = 0; frame < 60 * 15 && engine.scenes().activeName() != "Water"; ++frame) {
    app.Step();
  }
  ASSERT_EQ(engine.scenes().activeName(), "Water") << "never dived";
  app.Step();  // the fisher's first frame: its tentacles

  const Instance& instance = *Instance::Singleton;
  ASSERT_EQ(instance.catcher().upgrades.diveLevel, 1) << "the dive level was not bought";
  const float progress = 1.0f / 3.0f;  // level 1 of 3
  const Underwater& field = *engine.FindObjectOfType<Underwater>();
  const glm::vec3 size = Underwater::Progress(level.water.fieldMin, level.water.fieldMax, progress);
  EXPECT_NEAR(glm::distance(field.field(), size), 0.0f, 1e-4f);
  EXPECT_GT(size.x, level.water.fieldMin.x) << "larger than the first dive's";
  // The group of level 1 with both its kinds unlocked, in its order.
  const Prefab* salmon = level.kinds.FishModel(*level.kinds.FindFish("salmon_fish"));
  const Prefab* tuna = level.kinds.FishModel(*level.kinds.FindFish("tuna_fish"));
  EXPECT_EQ(field.availableFish, (std::vector<const Prefab*>{salmon, tuna}));
  int tunaSwimming = 0;
  const std::vector<Fish*> swimmers = engine.FindObjectsOfType<Fish>();
  for (const Fish* fish : swimmers)
    tunaSwimming += fish->item() == level.kinds.FindFish("tuna_fish");
  EXPECT_EQ(static_cast<int>(swimmers.size()),
            Underwater::Progress(level.water.fishNumber, progress));
  EXPECT_GT(tunaSwimming, 0) << "tuna swim from level 1 on";
  const Fisher& fisher = *engine.FindObjectOfType<Fisher>();
  EXPECT_EQ(static_cast<int>(fisher.tentacles.size()), level.water.tentaclesNumber.at(1));
  EXPECT_GT(level.water.tentaclesNumber.at(1), level.water.tentaclesNumber.at(0));
  app.Finish();
}

// A game started with a full hold (5 of 5, the capacity at first), as a player is who comes back
// from a dive and steps onto the dive zone again; traced, and stepped for `seconds`. With
// `diveFromCode`, the player dives at 1.5 s as a firing "dive" zone makes it, whatever the zone
// says.
struct FullHoldRun {
  std::vector<std::string> lines;
  std::string activeScene;
  std::size_t holdCount = 0;
  // What the line over the player's head says at the end; empty while hidden.
  std::string notice;
};

FullHoldRun PlayWithAFullHold(const LevelData& level, bool diveFromCode, double seconds) {
  FullHoldRun run;
  Scenario scenario;
  scenario.seed = 1;
  scenario.hold.assign(5, "salmon_fish");
  if (!diveFromCode) scenario.input.push_back({0.5, std::nullopt, "", "DiveZone", "$.input[0]"});
  Application app;
  app.trace().SetSink([&run](const std::string& line) { run.lines.push_back(line); });
  EXPECT_TRUE(testing::StartQuiet(app, scenario, level));
  Engine& engine = app.engine();
  while (engine.clock().time() < kDiveAt) app.Step();
  if (diveFromCode) {
    Player* diver = engine.FindObjectOfType<Player>();
    EXPECT_NE(diver, nullptr);
    if (diver != nullptr) {
      const glm::vec3 shore = diver->transform().position();
      Instance::Singleton->returnStruct =
          ReturnStruct(shore + diver->transform().forward() * 2.0f, shore);
      diver->Dive();
    }
  }
  while (engine.clock().time() < seconds) app.Step();
  run.activeScene = engine.scenes().activeName();
  run.holdCount = Instance::Singleton->FishList().size();
  if (const InteractNotice* told = engine.FindObjectOfType<InteractNotice>()) {
    if (told->IsShown() && told->label) run.notice = told->label->text;
  }
  app.Finish();
  return run;
}

// Walked onto the dive zone with a full hold, the player stays on land with the hold kept: under
// water no fish could be caught, so the dive would never end.
TEST_F(DiveRunTest, TheDiveZoneRefusesAFullHoldAndThePlayerStaysAshore) {
  DiveRun trace;
  const FullHoldRun run = PlayWithAFullHold(level, false, 20.0);
  trace.lines = run.lines;
  EXPECT_GE(FrameOf(trace, "walk.arrived", "DiveZone"), 0) << "the walk never reached the zone";
  EXPECT_EQ(FrameOf(trace, "zone.fire", "DiveZone"), -1);
  EXPECT_EQ(FrameOf(trace, "player.dive"), -1);
  EXPECT_EQ(run.activeScene, "Game");
  EXPECT_EQ(run.holdCount, 5u);
  EXPECT_EQ(run.notice, "Hold full");
}

// Whatever starts a dive with a full hold, the fisher sends the player back up: control goes off
// as the water scene starts and the return follows a second later.
TEST_F(DiveRunTest, ADiveBegunWithAFullHoldComesStraightBackUp) {
  DiveRun trace;
  const FullHoldRun run = PlayWithAFullHold(level, true, 20.0);
  trace.lines = run.lines;
  const std::int64_t water = FrameOf(trace, "scene.active", "Water");
  ASSERT_GE(water, 0) << "never under water";
  EXPECT_TRUE(Events(trace, "catch").empty());
  EXPECT_NEAR(static_cast<double>(FrameOf(trace, "player.return") - water), 60.0, 1.0);
  EXPECT_GT(FrameOf(trace, "scene.active", "Game"), water);
  EXPECT_EQ(run.activeScene, "Game");
  EXPECT_EQ(run.holdCount, 5u);
}

TEST_F(DiveRunTest, TheSameSeedGivesAByteIdenticalTrace) {
  const DiveRun first = PlayADive(level, Start::OnTheDiveZone);
  const DiveRun second = PlayADive(level, Start::OnTheDiveZone);
  ASSERT_TRUE(first.isBack);
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines, second.lines);
}

}  // namespace
}  // namespace sushi
