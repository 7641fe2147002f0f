// The shipped restaurant's counters played by a scenario: sushi from the kitchen put on the
// counter's stack, a customer walking in, eating and paying onto the counter's money pile, and
// the counters the payment fields reveal taking customers once bought, all read back from the
// trace.

#include <gmock/gmock.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/scenario_run.h"

namespace sushi {
namespace {

using Json = nlohmann::json;

class CounterRun : public testing::ScenarioRun {
 protected:
  static std::optional<double> FirstTime(const std::vector<Json>& all, const std::string& ev) {
    const auto found = Events(all, ev);
    if (found.empty()) return std::nullopt;
    return found.front()["t"].get<double>();
  }
};

// Three salmon through the kitchen, the nigiri carried to the counter's stack.
constexpr const char* kServe = R"({
  "hold": ["salmon_fish", "salmon_fish", "salmon_fish"],
  "input": [ { "at": 0.3, "walk_to": "SalmonDrop" }, { "at": 5.5, "walk_to": "SalmonSushi" },
             { "at": 8.0, "walk_to": "Counter Sushi" } ] })";

TEST_F(CounterRun, ACustomerComesEatsTheSushiOnTheCounterAndPaysOntoItsPile) {
  const std::vector<Json> trace = Run(kServe, 30);
  for (const Json& e : Events(trace, "walk.failed")) ADD_FAILURE() << e.dump();

  // Customers are sent from the start, to the shipped counter.
  const auto sent = Events(trace, "customer.sent");
  ASSERT_FALSE(sent.empty());
  for (const Json& e : sent) EXPECT_EQ(e["counter"], "Counter") << e.dump();

  // Nigiri reach the counter's stack, and only then is a customer served one.
  std::optional<double> stocked;
  for (const Json& e : Events(trace, "stack")) {
    if (e["name"] == "Counter Sushi" && e["count"].get<int>() > 0 && !stocked) {
      stocked = e["t"].get<double>();
    }
  }
  ASSERT_TRUE(stocked) << "the player puts sushi on the counter";
  const auto served = Events(trace, "customer.served");
  ASSERT_FALSE(served.empty());
  EXPECT_EQ(served.front()["counter"], "Counter");
  EXPECT_EQ(served.front()["product"], "salmon_nigiri");
  EXPECT_GE(served.front()["t"].get<double>(), *stocked);
  EXPECT_GT(served.front()["t"].get<double>(), sent.front()["t"].get<double>());

  // After its meal the customer pays the nigiri's cost onto the pile and leaves.
  const auto paid = Events(trace, "customer.paid");
  ASSERT_FALSE(paid.empty());
  EXPECT_EQ(paid.front()["counter"], "Counter");
  EXPECT_EQ(paid.front()["amount"], 4) << "a salmon nigiri's cost";
  EXPECT_GT(paid.front()["t"].get<double>(), served.front()["t"].get<double>());
  const auto left = FirstTime(trace, "customer.left");
  ASSERT_TRUE(left);
  EXPECT_GE(*left, paid.front()["t"].get<double>());
}

TEST_F(CounterRun, WithoutSushiTheCustomersWaitAndNobodyPays) {
  const std::vector<Json> trace = Run(R"({ "input": [] })", 15);
  EXPECT_FALSE(Events(trace, "customer.sent").empty());
  EXPECT_TRUE(Events(trace, "customer.served").empty());
  EXPECT_TRUE(Events(trace, "customer.paid").empty());
  EXPECT_TRUE(Events(trace, "customer.left").empty());
}

TEST_F(CounterRun, BoughtCountersFillInTurnTheFirstCounterFirst) {
  const std::vector<Json> trace = Run(R"({
    "store": { "purchase201": 1, "purchase202": 1, "purchase203": 1 }, "input": [] })",
                                      15);
  std::vector<std::string> sent;
  for (const Json& e : Events(trace, "customer.sent")) sent.push_back(e["counter"]);
  // The first counter's four seats, then the second's three, then the third's; nobody is served,
  // so nobody leaves and every later attempt finds every seat taken.
  const std::vector<std::string> expected = {
      "Counter",        "Counter",        "Counter",       "Counter",       "Second Counter",
      "Second Counter", "Second Counter", "Third Counter", "Third Counter", "Third Counter"};
  EXPECT_EQ(sent, expected);
}

TEST_F(CounterRun, ACounterHiddenBehindAFieldGetsCustomersOnlyOnceTheFieldIsBought) {
  const std::vector<Json> trace = Run(R"({ "store": { "money": 900 },
    "input": [ { "at": 0.3, "walk_to": "Second Counter Field" } ] })",
                                      15);
  std::optional<double> bought;
  for (const Json& e : Events(trace, "field.purchased")) {
    if (e["id"] == 201) bought = e["t"].get<double>();
  }
  ASSERT_TRUE(bought) << "the player buys the second counter";
  int first = 0;
  int second = 0;
  for (const Json& e : Events(trace, "customer.sent")) {
    if (e["counter"] == "Counter") {
      ++first;
    } else {
      EXPECT_EQ(e["counter"], "Second Counter") << "the third counter is not bought";
      EXPECT_GT(e["t"].get<double>(), *bought) << "not before it is bought";
      ++second;
    }
  }
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 3);
}

}  // namespace
}  // namespace sushi
