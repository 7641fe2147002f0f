// The scenario format's rules as a tester meets them through the game itself: when an entry
// plays, and which names a scenario may give.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/scenario_run.h"

namespace sushi {
namespace {

using Json = nlohmann::json;

class ScenarioRules : public testing::ScenarioRun {
 protected:
  static std::vector<Json> Events(const std::vector<Json>& all, const std::string& ev) {
    std::vector<Json> found;
    for (const Json& e : all) {
      if (e["ev"] == ev) found.push_back(e);
    }
    return found;
  }
};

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

}  // namespace
}  // namespace sushi
