// The shipped kitchen played by scenarios: a hold of salmon walked to the drop-off, turned into
// sushi by the table and picked up at its output, all read back from the trace.

#include <gmock/gmock.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "actors/player.h"
#include "app/application.h"
#include "app/scenario.h"
#include "content/kinds/logistics.h"
#include "content/level_data.h"
#include "core/instance.h"
#include "support/quiet_app.h"
#include "support/run_process.h"
#include "support/scenario_run.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::ProcessResult;
using testing::RunProcess;
using testing::WriteFile;
using Json = nlohmann::json;

// One frame is 1/60 s; times in the trace are rounded to the microsecond.
constexpr double kFrame = 1.0 / 60.0;
// Rounding moves a time by at most half a microsecond, so the gap between two times is off by at
// most 1e-6, well inside this slack.
constexpr double kSlack = 1e-5;

// Adds a time lookup to the shared fixture, whose Run plays a scenario for the given seconds and
// returns the trace as parsed events.
class KitchenRun : public testing::ScenarioRun {
 protected:
  // The time of the first matching event. An event that never came gives nullopt, which a test can
  // tell apart from one at time 0.
  static std::optional<double> TimeOf(const std::vector<Json>& all, const std::string& ev,
                                      const std::string& name) {
    const auto found = Events(all, ev, name);
    if (found.empty()) return std::nullopt;
    return found.front()["t"].get<double>();
  }
};

// The shipped salmon table's seconds per sushi.
double SalmonCooldown() {
  // Read from the shipped level, so the timings below follow the level when its cooldown is
  // changed.
  LevelData level;
  std::string error;
  EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
      << error;
  const LayoutEntry* table = level.layout.Find("SalmonTable");
  // Without the table the cooldown falls back to 1 s, so that the callers still have a number to
  // calculate with.
  return table != nullptr ? table->Values<TableValues>().cooldown : 1.0;
}

// When the player walks on to the output: once the table has made all five.
double SushiWalkAt() {
  // Three seconds for the walk and the first fish, then one cooldown per sushi: with a cooldown of
  // 2 s the second walk would start at 13 s.
  return 3.0 + 5.0 * SalmonCooldown();
}

// In a fmt format string a doubled brace stands for a single one, and {0} takes the time of the
// second walk.
std::string FiveSalmon() {
  return fmt::format(R"({{
  "hold": ["salmon_fish", "salmon_fish", "salmon_fish", "salmon_fish", "salmon_fish"],
  "input": [ {{ "at": 0.5, "walk_to": "SalmonDrop" }}, {{ "at": {0}, "walk_to": "SalmonSushi" }} ] }})",
                     SushiWalkAt());
}

TEST_F(KitchenRun, FishGoToTheDropOffTheTableMakesSushiAndThePlayerCarriesIt) {
  const double cooldown = SalmonCooldown();
  const double walkAt = SushiWalkAt();
  // Four more seconds leave time to reach the output and pick up all five.
  const std::vector<Json> trace = Run(FiveSalmon(), walkAt + 4.0);
  const auto atDrop = TimeOf(trace, "walk.arrived", "SalmonDrop");
  const auto atSushi = TimeOf(trace, "walk.arrived", "SalmonSushi");
  // Fatal because both optionals are dereferenced from here on.
  ASSERT_TRUE(atDrop && atSushi) << "both walks arrive";
  EXPECT_LT(*atDrop, walkAt);
  EXPECT_GT(*atSushi, walkAt);
  EXPECT_TRUE(Events(trace, "walk.failed").empty());

  // The drop-off fills from the hold, one fish at least 0.25 s after the last, and at that pace
  // once the player stands on it.
  std::vector<double> fills;
  for (const Json& e : Events(trace, "hold")) fills.push_back(e["t"].get<double>());
  ASSERT_EQ(fills.size(), 5u);
  EXPECT_EQ(Events(trace, "hold").back()["count"], 0);
  for (std::size_t i = 1; i < fills.size(); ++i) {
    const double gap = fills[i] - fills[i - 1];
    EXPECT_GE(gap, 0.25 - kSlack) << "fish " << i;
    // The upper limit holds only for gaps that begin with the player already standing there. A
    // wait can end between two frames, so it may run up to one frame over 0.25 s.
    if (fills[i - 1] >= *atDrop) {
      EXPECT_LE(gap, 0.25 + kFrame + kSlack) << "fish " << i;
    }
  }

  // The table: each conversion takes one salmon off the drop-off and puts one nigiri on the
  // output in the same frame, a cooldown or more after the one before.
  std::vector<double> conversions;
  // A rise in the count is a fish arriving and a fall is the table taking one: counts of 1, 2, 1
  // give one conversion, at the third event.
  int dropCount = 0;
  for (const Json& e : trace) {
    if (e["ev"] != "stack") continue;
    const int count = e["count"];
    if (e["name"] == "SalmonDrop") {
      if (count < dropCount) conversions.push_back(e["t"].get<double>());
      dropCount = count;
    }
  }
  ASSERT_EQ(conversions.size(), 5u);
  // Only a lower limit is checked, since a conversion may also have to wait for a fish.
  for (std::size_t i = 1; i < conversions.size(); ++i) {
    EXPECT_GE(conversions[i] - conversions[i - 1], cooldown - kSlack) << "conversion " << i;
  }
  EXPECT_GT(conversions.front() - fills.front(), cooldown) << "the first waits a whole cooldown";
  const auto sushi = Events(trace, "stack", "SalmonSushi");
  ASSERT_FALSE(sushi.empty());
  // Events of one frame carry the same rounded time, so exact equality shows that the sushi
  // appeared in the frame in which the salmon was taken.
  EXPECT_EQ(sushi.front()["t"].get<double>(), conversions.front());
  EXPECT_EQ(sushi.front()["count"], 1);

  // The carrier reaches the sushi only at the output, one at a time, all five.
  const auto carried = Events(trace, "carry");
  // The counts must be 1 to 5 in order, so no sushi is skipped or picked up together with another,
  // and none is carried before the second walk begins.
  ASSERT_EQ(carried.size(), 5u);
  for (std::size_t i = 0; i < carried.size(); ++i) {
    EXPECT_EQ(carried[i]["count"], static_cast<int>(i) + 1);
    EXPECT_GT(carried[i]["t"].get<double>(), walkAt);
  }
}

TEST_F(KitchenRun, TheSameScenarioGivesTheSameTrace) {
  const std::vector<Json> first = Run(FiveSalmon(), 9);
  // Nine seconds of the same scenario again; the parsed events are compared one by one, in order,
  // with their times.
  const std::vector<Json> second = Run(FiveSalmon(), 9);
  EXPECT_EQ(first, second);
}

TEST_F(KitchenRun, AWalkThatCannotReachItsStationFailsAndLetsGo) {
  // The sea's spawn stands in the other scene: no walk on land reaches it.
  const std::vector<Json> trace =
      Run(R"({ "input": [ { "at": 0.2, "walk_to": "Dive Start" } ] })", 1.5);
  const auto failed = Events(trace, "walk.failed", "Dive Start");
  ASSERT_EQ(failed.size(), 1u);
  // An event gets the time of the frame it happens in, which can be up to one frame from the 0.2 s
  // asked for.
  EXPECT_NEAR(failed.front()["t"].get<double>(), 0.2, kFrame + kSlack) << "at once";
  EXPECT_TRUE(Events(trace, "walk.arrived").empty());
}

TEST_F(KitchenRun, AStickEntryTakesTheStickBackFromAWalk) {
  const std::vector<Json> trace = Run(R"({ "input": [ { "at": 0.2, "walk_to": "DiveZone" },
      { "at": 0.6, "stick": [0, 0] } ] })",
                                      3);
  // A walk that is taken over ends silently, neither arrived nor failed, and the player must not
  // get to the zone and dive.
  EXPECT_TRUE(Events(trace, "walk.arrived").empty());
  EXPECT_TRUE(Events(trace, "walk.failed").empty());
  EXPECT_TRUE(Events(trace, "player.dive").empty());
}

TEST_F(KitchenRun, WalkingOntoTheDiveZoneWithEmptyHandsDives) {
  const std::vector<Json> trace =
      Run(R"({ "input": [ { "at": 0.2, "walk_to": "DiveZone" } ] })", 8);
  const auto arrived = TimeOf(trace, "walk.arrived", "DiveZone");
  const auto fired = TimeOf(trace, "zone.fire", "DiveZone");
  const auto dived = TimeOf(trace, "player.dive", "");
  ASSERT_TRUE(arrived && fired && dived);
  // The zone fires in a later frame than the arrival, while the dive comes in the same frame as
  // the firing.
  EXPECT_LT(*arrived, *fired);
  EXPECT_EQ(*fired, *dived);
  EXPECT_FALSE(Events(trace, "scene.active", "Water").empty());
}

// A scenario file "s.json" read against the shipped level, in process.
class KitchenScenario : public ::testing::Test {
 protected:
  // Reads the shipped level and `text` as the scenario; either failing to read fails the test.
  void Read(const char* text) {
    // A failed ASSERT leaves only this function, so callers wrap Read in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    std::string error;
    ASSERT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
        << error;
    ASSERT_TRUE(ParseScenario(text, "s.json", scenario, error)) << error;
  }

  // Both are filled by Read, which has to run before a test uses them.
  LevelData level;
  Scenario scenario;
};

TEST_F(KitchenScenario, TheHoldIsFilledBeforeTheFirstFrameAndEachWalkStopsOnItsSpot) {
  ASSERT_NO_FATAL_FAILURE(Read(R"({ "hold": ["salmon_fish", "salmon_fish"],
      "input": [ { "at": 0.1, "walk_to": "TrashZone" }, { "at": 3, "walk_to": "SalmonSushi" },
                 { "at": 6, "walk_to": "DiveZone" } ] })"));
  std::string error;
  Application app;
  std::vector<std::string> lines;
  app.trace().SetSink([&lines](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(testing::StartQuiet(app, scenario, level));
  // The hold is looked at after a single step, long before any fishing could have filled it.
  app.Step();
  ASSERT_TRUE(Instance::Singleton);
  EXPECT_EQ(Instance::Singleton.get()->FishList().size(), 2u);

  std::vector<std::string> arrived;
  // At most 12 s of play, 720 frames, ending early at the third arrival, so a walk that never ends
  // cannot hang the test.
  for (int frame = 0; frame < 60 * 12 && arrived.size() < 3; ++frame) {
    // Only the lines added by this step are examined, so the position read below is the one the
    // player has in the frame of the arrival.
    const std::size_t before = lines.size();
    app.Step();
    for (std::size_t i = before; i < lines.size(); ++i) {
      const Json event = Json::parse(lines[i]);
      if (event["ev"] == "walk.failed") ADD_FAILURE() << lines[i];
      if (event["ev"] != "walk.arrived") continue;
      const std::string name = event["name"];
      arrived.push_back(name);
      const glm::vec3 spot = level.layout.Find(name)->position;
      const glm::vec3 at = app.engine().FindObjectOfType<Player>()->transform().position();
      // The distance is measured on the ground, leaving the height out.
      EXPECT_LE(glm::length(glm::vec2(at.x - spot.x, at.z - spot.z)), 0.1f) << name;
      EXPECT_FALSE(app.engine().FindObjectOfType<Player>()->move) << name;
    }
  }
  EXPECT_EQ(arrived, (std::vector<std::string>{"TrashZone", "SalmonSushi", "DiveZone"}));
  app.Finish();
}

TEST_F(KitchenScenario, UnknownHoldFishAndStationsAreNamedWithTheirPlace) {
  // The entries are out of time order on purpose. Errors must use the place in the file: Nowhere
  // is $.input[1] there, though sorted by time it would come first, at index 0.
  ASSERT_NO_FATAL_FAILURE(Read(R"({ "hold": ["salmon_fish", "shark"],
      "input": [ { "at": 3, "walk_to": "SalmonDrop" }, { "at": 1, "walk_to": "Nowhere" },
                 { "at": 2, "walk_to": "Restaurant Floor" } ] })"));
  std::string error;
  // One call has to report all three unknown names, not just the first it meets.
  EXPECT_FALSE(CheckScenarioNames(scenario, level, "s.json", error));
  EXPECT_THAT(error, HasSubstr("s.json: $.hold[1]: no fish kind named \"shark\""));
  EXPECT_THAT(error, HasSubstr("s.json: $.input[1].walk_to: no station named \"Nowhere\""));
  EXPECT_THAT(error,
              HasSubstr("s.json: $.input[2].walk_to: no station named \"Restaurant Floor\""));
  EXPECT_THAT(error, ::testing::Not(HasSubstr("SalmonDrop")));
}

TEST_F(KitchenScenario, HoldAndWalkShapesAreChecked) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // These mistakes are found while parsing, before any level is involved, so the names need not
  // belong to real stations or fish.
  const std::vector<Case> cases = {
      {R"({ "hold": "salmon_fish" })", "$.hold: expected an array of fish kind names"},
      {R"({ "hold": ["salmon_fish", 3] })", "$.hold[1]: expected the name of a fish kind"},
      {R"({ "input": [ { "at": 1, "walk_to": "" } ] })",
       "$.input[0].walk_to: expected the name of a station"},
      {R"({ "input": [ { "at": 1, "walk_to": "SalmonDrop", "stick": [0, 1] } ] })",
       "$.input[0]: needs exactly one of \"stick\", \"press\" and \"walk_to\""},
  };
  for (const Case& c : cases) {
    // A new scenario and error for each case, so that no message is left over from the one before.
    Scenario parsed;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "s.json", parsed, error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
  }
}

TEST_F(KitchenRun, AScenarioNamingAnUnknownStationStopsBeforeTheSaveIsTouched) {
  WriteFile(folder / "s.json", R"({ "input": [ { "at": 1, "walk_to": "Nowhere" } ] })");
  const ProcessResult run =
      RunProcess(std::string(SUSHI_EXE) + " --headless --seconds 1 --store " +
                 (folder / "save.db").string() + " --scenario " + (folder / "s.json").string());
  // The names can be checked only once the level is loaded, yet that must still come before the
  // store is opened, so no save file may appear.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.output, HasSubstr("$.input[0].walk_to: no station named \"Nowhere\""));
  EXPECT_FALSE(std::filesystem::exists(folder / "save.db"));
}

}  // namespace
}  // namespace sushi
