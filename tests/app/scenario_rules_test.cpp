// The scenario format's rules as a tester meets them through the game itself: when an entry
// plays, and which names a scenario may give.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "platform/scenes.h"
#include "platform/ui/ui_button.h"
#include "support/quiet_app.h"
#include "support/scenario_run.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

using ScenarioRules = testing::ScenarioRun;

TEST_F(ScenarioRules, AnEntryPlaysInTheFirstFrameWhoseTimeReachesItsAt) {
  struct Case {
    const char* at;
    std::int64_t frame;
    double t;
  };
  // Frame n runs at n / 60 s, which the trace shows to the microsecond: a frame reaches `at` when
  // its time as shown is at least `at`, so a `t` copied from a trace plays in that frame.
  const std::vector<Case> cases = {
      {"1.0", 60, 1.0},           {"0.9999996", 60, 1.0},      {"1.0000001", 61, 1.016667},
      {"1.016667", 61, 1.016667}, {"1.0166671", 62, 1.033333}, {"2.5", 150, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // The card is pressed by name while the panel is open; its press is traced at once.
    const std::vector<Json> trace = Run(std::string(
                                            R"({ "input": [ { "at": 0.5, "press": "OpenUpgrades" },
            { "at": )") + c.at + R"(, "press": "UpgradeSpeed" } ] })",
                                        3);
    const std::vector<Json> presses = Events(trace, "card.press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses.front()["frame"].get<std::int64_t>(), c.frame);
    EXPECT_DOUBLE_EQ(presses.front()["t"].get<double>(), c.t);
  }
}

// Scenarios read against the shipped level, as the game reads them before it starts.
class ScenarioNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
        << error;
  }
  // The problems of `text` once its names are checked; empty when it has none.
  std::string Problems(const std::string& text) {
    Scenario scenario;
    std::string error;
    if (!ParseScenario(text, "s.json", scenario, error)) return "unreadable: " + error;
    const bool passed = CheckScenarioNames(scenario, level, "s.json", error);
    EXPECT_EQ(passed, error.empty()) << error;
    return error;
  }

  LevelData level;
};

TEST_F(ScenarioNames, EveryKeyTheGameReadsIsAcceptedWithItsKindOfNumber) {
  // The shipped level's payment fields have the save ids 201 to 203; its tutorial has steps from 0.
  EXPECT_EQ(Problems(R"({ "store": { "money": 900, "speed_level": 1, "capacity_level": 2,
      "dive_level": 1, "position_x": 1.5, "position_y": 0.0, "position_z": -2e0,
      "purchase201": 1, "purchase203_payment": 40, "tutorial_goal0": 1, "tutorial_zone1": 1,
      "underwater_tutorial": 1 } })"),
            "");
}

TEST_F(ScenarioNames, AKeyNoPartOfTheGameReadsIsAProblemNamingItsPlace) {
  struct Case {
    const char* store;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {R"("mony": 900)", R"(s.json: $.store.mony: no part of the game reads the key "mony")"},
      {R"("Money": 900)", R"($.store.Money: no part of the game reads the key "Money")"},
      {R"("purchase": 1)", R"($.store.purchase: no part of the game reads)"},
      {R"("purchase999": 1)", "$.store.purchase999: no payment field of the level has save id 999"},
      {R"("purchase7_payment": 1)", "$.store.purchase7_payment: no payment field of the level has"},
      {R"("tutorial_goal99": 1)", "$.store.tutorial_goal99: the level's tutorial has no step 99"},
      {R"("tutorial_zone99": 1)", "$.store.tutorial_zone99: the level's tutorial has no step 99"},
      {R"("position_x": 2)", "$.store.position_x: the game reads a float here: write 2.0"},
      {R"("money": 900.0)", "$.store.money: the game reads a whole number here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    const std::string problems = Problems(std::string(R"({ "store": { )") + c.store + " } }");
    EXPECT_THAT(problems, HasSubstr(c.expected));
  }
  // The message lists what the game reads, the patterned keys with what they take.
  const std::string listed = Problems(R"({ "store": { "mony": 900 } })");
  for (const char* key : {"\"money\"", "\"dive_level\"", "\"position_z\"", "\"purchase{id}\"",
                          "\"purchase{id}_payment\"", "201, 202, 203", "\"tutorial_goal{N}\"",
                          "\"tutorial_zone{N}\"", "\"underwater_tutorial\""}) {
    EXPECT_THAT(listed, HasSubstr(key));
  }
}

TEST_F(ScenarioNames, APressNamesAControlOfTheGame) {
  EXPECT_EQ(Problems(R"({ "input": [ { "at": 1, "press": "OpenUpgrades" },
      { "at": 1, "press": "CloseUpgrades" }, { "at": 1, "press": "UpgradeSpeed" },
      { "at": 1, "press": "UpgradeCapacity" }, { "at": 1, "press": "UpgradeDive" },
      { "at": 1, "press": "CloseHint" } ] })"),
            "");
  const std::string problems = Problems(R"({ "input": [ { "at": 1, "press": "OpenUpgrades" },
      { "at": 2, "press": "NoSuchControl" }, { "at": 3, "press": "openupgrades" } ] })");
  EXPECT_THAT(problems, HasSubstr(R"(s.json: $.input[1].press: no control named "NoSuchControl")"));
  EXPECT_THAT(problems, HasSubstr(R"(s.json: $.input[2].press: no control named "openupgrades")"));
  EXPECT_THAT(problems, HasSubstr("\"OpenUpgrades\", \"CloseUpgrades\""));
  EXPECT_THAT(problems, Not(HasSubstr("$.input[0]")));
}

TEST_F(ScenarioNames, AWalkGoesOnlyWhereAPersonCanStand) {
  // Zones, stacks, money piles, payment fields and spawns are stood on; walks to them play.
  EXPECT_EQ(Problems(R"({ "input": [ { "at": 1, "walk_to": "DiveZone" },
      { "at": 2, "walk_to": "SalmonDrop" }, { "at": 3, "walk_to": "Counter Money" },
      { "at": 4, "walk_to": "Decor Field" }, { "at": 5, "walk_to": "Restaurant Start" },
      { "at": 6, "walk_to": "Dive Start" } ] })"),
            "");
  struct Case {
    const char* name;
    const char* kind;
  };
  // The spot of each of these lies on its own footprint (a table a payment field has not yet
  // built is no exception: the walk would end inside it once it stands).
  const std::vector<Case> cases = {
      {"SalmonTable", "table"}, {"TunaTable", "table"},       {"Trash", "trash"},
      {"Counter", "counter"},   {"Third Counter", "counter"}, {"Right Wall", "obstacle"},
      {"Lantern", "obstacle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problems =
        Problems(std::string(R"({ "input": [ { "at": 1, "walk_to": ")") + c.name + "\" } ] }");
    EXPECT_THAT(problems, HasSubstr(std::string("s.json: $.input[0].walk_to: \"") + c.name +
                                    "\" is a " + c.kind + " and stands on its own footprint"));
    EXPECT_THAT(problems, HasSubstr("moneyPile, paymentField, spawn, stack and zone"));
  }
}

// The lists the checks use are the game's own: whatever a run of the game writes to the save or
// shows as a named control, a scenario may give.
TEST_F(ScenarioRules, EveryKeyARunWritesIsOneAScenarioMayGive) {
  // Buys each upgrade and a field, meets the first two money goals, dives.
  const std::vector<Json> trace = Run(R"({ "store": { "money": 5000 },
      "input": [ { "at": 0.5, "press": "OpenUpgrades" }, { "at": 1, "press": "UpgradeSpeed" },
                 { "at": 1.2, "press": "UpgradeCapacity" }, { "at": 1.4, "press": "UpgradeDive" },
                 { "at": 1.6, "press": "CloseUpgrades" },
                 { "at": 2, "walk_to": "Second Counter Field" },
                 { "at": 8, "walk_to": "DiveZone" } ] })",
                                      20);
  Scenario scenario;
  std::set<std::string> written;
  for (const Json& e : trace) {
    if (e["ev"] != "store.set" || !written.insert(e["key"].get<std::string>()).second) continue;
    if (e["value"].is_number_float()) {
      scenario.store.push_back({e["key"], e["value"].get<float>()});
    } else {
      scenario.store.push_back({e["key"], e["value"].get<int>()});
    }
  }
  for (const char* key :
       {"money", "speed_level", "capacity_level", "dive_level", "position_x", "purchase201",
        "purchase201_payment", "tutorial_goal0", "underwater_tutorial"}) {
    EXPECT_EQ(written.count(key), 1u) << key << " is written in the run";
  }
  LevelData level;
  std::string error;
  ASSERT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", level, error))
      << error;
  EXPECT_TRUE(CheckScenarioNames(scenario, level, "s.json", error)) << error;
}

TEST_F(ScenarioNames, EveryNamedControlOfBothScenesIsOneAScenarioMayPress) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({ "input": [ { "at": 0.2, "walk_to": "DiveZone" } ] })", "s.json",
                            scenario, error));
  Application app;
  ASSERT_TRUE(testing::StartQuiet(app, scenario, level));
  std::set<std::string> shown;
  std::set<std::string> scenes;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    app.Step();
    scenes.insert(app.engine().scenes().activeName());
    for (const UiButton* button : app.engine().FindObjectsOfType<UiButton>()) {
      if (!button->controlName.empty()) shown.insert(button->controlName);
    }
  }
  app.Finish();
  EXPECT_EQ(scenes, (std::set<std::string>{"Game", "Water"}));
  const std::vector<std::string> named = NamedControls();
  EXPECT_EQ(shown, std::set<std::string>(named.begin(), named.end()));
}

}  // namespace
}  // namespace sushi
