#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/edited_level.h"
#include "support/run_process.h"
#include "support/scenario_run.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The shipped game run headless on a scenario, its trace read back as events.
class UpgradesRun : public testing::ScenarioRun {
 protected:
  // Gathers the text of every error log, not just of refused presses. The exact count in the test
  // therefore also shows that the other presses, and the rest of the run, logged no error.
  static std::vector<std::string> Refusals(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> texts;
    for (const nlohmann::json& event : events) {
      if (event["ev"] == "log" && event["kind"] == "error") {
        texts.push_back(event["text"].get<std::string>());
      }
    }
    return texts;
  }
};

TEST_F(UpgradesRun, TheCardsArePressableByNameOnlyWhileThePanelIsOpen) {
  const auto events = Run(R"({ "input": [
      { "at": 0.5, "press": "UpgradeSpeed" },
      { "at": 1.0, "press": "OpenUpgrades" },
      { "at": 1.5, "press": "UpgradeSpeed" }, { "at": 1.6, "press": "UpgradeCapacity" },
      { "at": 1.7, "press": "UpgradeDive" },
      { "at": 2.0, "press": "CloseUpgrades" }, { "at": 2.5, "press": "UpgradeDive" } ] })",
                          3.0);
  const std::vector<std::string> refused = Refusals(events);
  ASSERT_EQ(refused.size(), 2u) << ::testing::PrintToString(refused);
  EXPECT_THAT(refused[0], HasSubstr("Scenario press at 0.5s: no control named \"UpgradeSpeed\""));
  EXPECT_THAT(refused[1], HasSubstr("Scenario press at 2.5s: no control named \"UpgradeDive\""));
}

// The price of a card's next level from the shipped level's own figures: `first + (last - first)
// * level / levels`, cut toward zero.
int ShippedCardPrice(const std::string& card, int level, const char* levelsKey) {
  const nlohmann::json shipped = nlohmann::json::parse(testing::ShippedLevelText());
  const nlohmann::json& cost = shipped["upgrades"][card]["cost"];
  const int levels = shipped["instance"]["catcher"][levelsKey].get<int>();
  const int first = cost[0].get<int>();
  return first + (cost[1].get<int>() - first) * level / levels;
}

// With speed and capacity at the dive card's first lock (stored level 2), the shipped prices of
// speed's next level and of the first dive level are taken from the balance in turn.
TEST_F(UpgradesRun, BuyingSpeedAndDiveTakesThePricesSavesTheLevelsAndTellsThePublisher) {
  const int speedPrice = ShippedCardPrice("speed", 2, "speedMax");
  const int divePrice = ShippedCardPrice("dive", 0, "diveMax");
  const int afterSpeed = 5000 - speedPrice;
  const int afterDive = afterSpeed - divePrice;
  const auto events = Run(R"({ "store": { "money": 5000, "speed_level": 2, "capacity_level": 2 },
      "input": [ { "at": 1.0, "press": "OpenUpgrades" }, { "at": 1.5, "press": "UpgradeSpeed" },
                 { "at": 1.7, "press": "UpgradeDive" } ] })",
                          2.0);
  std::vector<std::string> lines;
  for (nlohmann::json event : events) {
    const std::string name = event["ev"];
    // What the two presses bring, after the start's own writes and notification.
    const bool isPosition =
        name == "store.set" && event["key"].get<std::string>().rfind("position_", 0) == 0;
    const bool kept =
        event["t"].get<double>() > 1.2 && !isPosition &&
        (name == "upgrade" || name.rfind("sdk.", 0) == 0 || name == "store.set" || name == "log");
    if (!kept) continue;
    event.erase("frame");
    event.erase("t");
    lines.push_back(event.dump());
  }
  const std::vector<std::string> expected = {
      R"({"ev":"store.set","key":"speed_level","value":3})",
      R"({"ev":"store.set","key":"capacity_level","value":2})",
      R"({"ev":"store.set","key":"dive_level","value":0})",
      R"({"ev":"store.set","key":"money","value":)" + std::to_string(afterSpeed) + "}",
      R"({"cost":)" + std::to_string(speedPrice) + R"(,"ev":"upgrade","kind":"speed","level":3})",
      R"({"ev":"store.set","key":"speed_level","value":3})",
      R"({"ev":"store.set","key":"capacity_level","value":2})",
      R"({"ev":"store.set","key":"dive_level","value":1})",
      R"({"ev":"store.set","key":"money","value":)" + std::to_string(afterDive) + "}",
      R"({"cost":)" + std::to_string(divePrice) + R"(,"ev":"upgrade","kind":"dive","level":1})",
      R"({"ev":"log","kind":"info","text":"finish"})",
      R"({"complete":true,"ev":"sdk.finished","score":0})",
      R"({"ev":"sdk.started","level":1})",
      R"({"ev":"log","kind":"info","text":"1"})",
  };
  EXPECT_EQ(lines, expected);
}

// Every press the open panel takes sinks its card; only the one that buys bounces it. With 150
// the first speed level (100) is bought, the second (dearer than the 50 left) is not, and the
// dive card is locked.
TEST_F(UpgradesRun, EveryPressSinksItsCardAndOnlyAPurchaseBouncesIt) {
  const auto events = Run(R"({ "store": { "money": 150 },
      "input": [ { "at": 0.5, "press": "UpgradeSpeed" }, { "at": 1.0, "press": "OpenUpgrades" },
                 { "at": 1.5, "press": "UpgradeSpeed" }, { "at": 1.6, "press": "UpgradeSpeed" },
                 { "at": 1.7, "press": "UpgradeDive" } ] })",
                          2.0);
  std::vector<std::string> lines;
  for (nlohmann::json event : events) {
    const std::string name = event["ev"];
    if (name.rfind("card.", 0) != 0 && name != "upgrade") continue;
    event.erase("frame");
    event.erase("t");
    lines.push_back(event.dump());
  }
  // 150 - 100 leaves 50, under the 290 asked next, so the second speed press gives a card.press
  // alone, as does the press on the locked dive card.
  const std::vector<std::string> expected = {
      R"({"ev":"card.press","kind":"speed"})",
      R"({"ev":"card.bounce","kind":"speed"})",
      R"({"cost":100,"ev":"upgrade","kind":"speed","level":1})",
      R"({"ev":"card.press","kind":"speed"})",
      R"({"ev":"card.press","kind":"dive"})",
  };
  EXPECT_EQ(lines, expected) << "the press on the closed panel at 0.5 s sinks nothing";
}

}  // namespace
}  // namespace sushi
