#include <gmock/gmock.h>

#include "app/scenario.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;

TEST(Scenarios, ReadsSeedStoreKindsAndTimelineInTimeOrder) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({ "seed": 7,
      "store": { "money": 900, "position_x": 1.5, "big": 1e3 },
      "input": [ { "at": 2.0, "press": "OpenUpgrades" }, { "at": 0.5, "stick": [1, 0] } ] })",
                            "s.json", scenario, error))
      << error;
  EXPECT_EQ(scenario.seed, 7u);
  ASSERT_EQ(scenario.store.size(), 3u);
  std::map<std::string, std::variant<int, float>> store;
  for (const auto& e : scenario.store) store[e.key] = e.value;
  EXPECT_EQ(std::get<int>(store["money"]), 900);
  EXPECT_EQ(std::get<float>(store["position_x"]), 1.5f);
  EXPECT_EQ(std::get<float>(store["big"]), 1000.0f);  // an exponent makes a float
  ASSERT_EQ(scenario.input.size(), 2u);
  EXPECT_EQ(scenario.input[0].at, 0.5);
  EXPECT_EQ(*scenario.input[0].stick, glm::vec2(1, 0));
  EXPECT_EQ(scenario.input[1].press, "OpenUpgrades");
}

TEST(Scenarios, BrokenFilesNameThePlaceAndTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"{ not json", "s.json: $: not valid JSON"},
      {"[1, 2]", "s.json: $: expected an object"},
      {R"({"seed": -1})", "s.json: $.seed: expected a whole number"},
      {R"({"seed": "7"})", "s.json: $.seed: expected a whole number"},
      {R"({"store": [1]})", "s.json: $.store: expected an object"},
      {R"({"store": {"money": "lots"}})", "s.json: $.store.money: expected a number"},
      {R"({"store": {"money": 99999999999}})", "s.json: $.store.money: integer out of range"},
      {R"({"input": {}})", "s.json: $.input: expected an array"},
      {R"({"input": [{"stick": [1, 0]}]})", "s.json: $.input[0]: missing \"at\""},
      {R"({"input": [{"at": -1, "stick": [1, 0]}]})", "s.json: $.input[0].at: expected a number"},
      {R"({"input": [{"at": 1, "stick": [1]}]})", "s.json: $.input[0].stick: expected an array"},
      {R"({"input": [{"at": 1, "stick": [2, 0]}]})", "s.json: $.input[0].stick: each value"},
      {R"({"input": [{"at": 1, "press": ""}]})", "s.json: $.input[0].press: expected the name"},
      {R"({"input": [{"at": 1}]})", "s.json: $.input[0]: needs exactly one"},
      {R"({"input": [{"at": 1, "press": "A", "stick": [0, 0]}]})", "needs exactly one"},
      {R"({"input": [{"at": 1, "press": "A", "tap": 1}]})", "s.json: $.input[0].tap: unknown"},
      {R"({"speed": 3})", "s.json: $.speed: unknown field"},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "s.json", scenario, error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
  }
}

TEST(Scenarios, EveryProblemIsListedNotOnlyTheFirst) {
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(ParseScenario(R"({"seed": "x", "store": {"a": "b"}, "input": [{"at": 1}]})",
                             "s.json", scenario, error));
  EXPECT_THAT(error, HasSubstr("$.seed"));
  EXPECT_THAT(error, HasSubstr("$.store.a"));
  EXPECT_THAT(error, HasSubstr("$.input[0]"));
}

TEST(Scenarios, MissingFileIsNamed) {
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(LoadScenario("no/such/scenario.json", scenario, error));
  EXPECT_THAT(error, HasSubstr("no/such/scenario.json: cannot read"));
}

}  // namespace
}  // namespace sushi
