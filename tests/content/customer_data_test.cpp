/*
 * Checks how the customers record of a level is read: the values it keeps, the defaults it fills
 * in, the template it builds and the problems it reports. The tests share one small valid level
 * text and parse it whole or with a single piece replaced. Parse hands back the problem as text,
 * so an empty string means the level was accepted. The first test goes on to instantiate the
 * template in an engine, which shows that the parsed record yields a working customer object.
 */
#include "content/level/customer_section.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/level_data.h"
#include "platform/engine.h"
#include "restaurant/customer.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using testing::Parse;
using testing::Replace;

// A small level with a player and a full customers record; each broken case below changes one
// thing in it.
const std::string kCustomerLevel =
    testing::LevelText{
        .sections =
            {R"("player": { "agent": { "radius": 0.4 } })",
             R"("customers": { "offset": 14, "width": 6, "cooldown": 2, "speed": 3, "radius": 0.4,
                 "bodyColors": ["#ff0000", "#00ff00"], "hats": [{"hat": "cap", "color": "#0000ff"}],
                 "grabAt": 0.2, "consumeAt": 0.8 })"}}
        .Text();

TEST(CustomerLevelData, TheRecordKeepsItsValuesAndMakesTheTemplate) {
  LevelData level;
  ASSERT_EQ(Parse(kCustomerLevel, level), "");
  const CustomerSettings& customers = level.customers;
  EXPECT_EQ(customers.offset, 14.0f);
  EXPECT_EQ(customers.width, 6.0f);
  EXPECT_EQ(customers.cooldown, 2.0f);
  EXPECT_EQ(customers.speed, 3.0f);
  EXPECT_EQ(customers.radius, 0.4f);
  EXPECT_EQ(customers.stoppingDistance, 0.3f) << "the default";
  EXPECT_EQ(customers.eatSeconds, 1.6f) << "the default";
  EXPECT_EQ(customers.grabAt, 0.2f);
  EXPECT_EQ(customers.consumeAt, 0.8f);
  ASSERT_EQ(customers.bodyColors.size(), 2u);
  // "#00ff00" has no alpha digits, and the colour comes out opaque.
  EXPECT_EQ(customers.bodyColors[1], glm::vec4(0, 1, 0, 1));
  ASSERT_EQ(customers.hats.size(), 1u);
  EXPECT_EQ(customers.hats[0].hat, CustomerFigure::Hat::Cap);
  // Neither name is in the level text, so these too are defaults.
  EXPECT_EQ(customers.sitFlag, "Sit");
  EXPECT_EQ(customers.eatTrigger, "Eat");

  ASSERT_NE(customers.prefab, nullptr);
  Engine engine;
  engine.log().SetEchoToStderr(false);
  // The scope is opened before Instantiate and stays open until the test ends.
  Engine::BuildScope scope(engine);
  GameObject& customer = engine.Instantiate(*customers.prefab);
  EXPECT_NE(customer.GetComponent<Customer>(), nullptr);
}

// The replaced text includes its trailing comma, so the JSON stays valid. The 0.4 expected here
// can then come only from the player's agent.
TEST(CustomerLevelData, WithoutARadiusTheCustomersTakeThePlayers) {
  LevelData level;
  ASSERT_EQ(Parse(Replace(kCustomerLevel, R"("radius": 0.4,)", ""), level), "");
  EXPECT_EQ(level.customers.radius, 0.4f);
}

TEST(CustomerLevelData, ProblemsNameThePlace) {
  // Each row is the text to find, its replacement and the problem expected. A row may upset more
  // than one rule: grabAt 1.5 is out of range and also later than consumeAt 0.8, and the range is
  // the problem expected. With 0.9 the range holds, so the order is what fails, reported at
  // consumeAt although grabAt was changed.
  const std::vector<testing::BrokenText> cases = {
      {R"("radius": 0.4,)", R"("radius": 0.3,)",
       "$.customers.radius: 0.3 must equal the player's agent radius (0.4)"},
      {R"("grabAt": 0.2)", R"("grabAt": 0.9)",
       "$.customers.consumeAt: 0.8 must be later than grabAt (0.9)"},
      {R"("grabAt": 0.2)", R"("grabAt": 1.5)", "$.customers.grabAt: must be between 0 and 1"},
      {R"("cooldown": 2)", R"("cooldown": -1)", "$.customers.cooldown: must be between 0 and 600"},
      {R"("speed": 3)", R"("speed": 0)", "$.customers.speed: must be above 0"},
      {R"("speed": 3)", R"("stoppingDistance": 0)",
       "$.customers.stoppingDistance: must be above 0"},
      {R"(["#ff0000", "#00ff00"])", "[]",
       "$.customers.bodyColors: expected an array of 1 to 32 colours"},
      {R"("#00ff00")", R"("green")", "$.customers.bodyColors[1]:"},
      {R"({"hat": "cap", "color": "#0000ff"})", R"({"hat": "crown"})",
       R"($.customers.hats[0].hat: "crown" is not one of)"},
      {R"("width": 6)", R"("wide": 6)", "$.customers.wide: unknown field"},
  };
  testing::ExpectProblems(kCustomerLevel, cases);
}

}  // namespace
}  // namespace sushi
