#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_process.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// The shipped game run headless on a scenario, its trace read back as events.
class UpgradesRun : public ::testing::Test {
 protected:
  std::vector<nlohmann::json> Run(const std::string& scenario, double seconds) {
    WriteFile(folder / "s.json", scenario);
    const ProcessResult run =
        RunProcess(std::string(SUSHI_EXE) + " --headless --memory-store --seconds " +
                   std::to_string(seconds) + " --scenario " + (folder / "s.json").string() +
                   " --trace " + (folder / "t.jsonl").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(folder / "t.jsonl"));
    for (std::string line; std::getline(lines, line);)
      events.push_back(nlohmann::json::parse(line));
    return events;
  }

  static std::vector<std::string> Refusals(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> texts;
    for (const nlohmann::json& event : events) {
      if (event["ev"] == "log" && event["kind"] == "error") {
        texts.push_back(event["text"].get<std::string>());
      }
    }
    return texts;
  }

  TempFolder folder;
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

}  // namespace
}  // namespace sushi
