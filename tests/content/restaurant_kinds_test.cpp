/*
 * Starts from one small valid level text and uses it in two ways. The first tests break it in one
 * place at a time and check the problem reported, path included. The last one parses it unchanged,
 * builds the layout in an engine and follows the finished counter to its stack, its pile and its
 * seats.
 */
#include "content/kinds/restaurant.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "content/kinds/layout_kinds.h"
#include "content/level_data.h"
#include "core/save_instance.h"
#include "economy/money_stack.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/nav/nav_obstacle.h"
#include "restaurant/service.h"
#include "support/level_text.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;
using testing::Parse;
using testing::Replace;

// A small level with one counter, its stack and its pile; each broken case below changes one
// thing in it.
const std::string kRestaurantLevel =
    testing::LevelText{
        .sections = {R"("customers": { "offset": 6, "width": 4 })"},
        .layout =
            {
                R"({ "kind": "counter", "name": "Bar", "position": [2, 0, 3], "heading": 90, "saveId": 7,
      "stack": "Bar Sushi", "pile": "Bar Money", "serviceDuration": 2.5, "size": [2, 0.9, 1],
      "seats": [ { "offset": [-0.5, 0, 1.6], "heading": 180, "eat": [-0.5, 0, 0.3] },
                 { "offset": [0.5, 0, 1.6] } ] })",
                R"({ "kind": "stack", "name": "Bar Sushi", "position": [2, 0, 3], "saveId": 8, "type": "sushi",
      "pile": [0, 0.9, 0] })",
                R"({ "kind": "moneyPile", "name": "Bar Money", "position": [4, 0, 3], "saveId": 9 })",
                R"({ "kind": "obstacle", "name": "Wall", "position": [-4, 0, 2] })"}}
        .Text();

// Each row gives the text to find, the text to put in its place and the problem expected. The
// paths count from the whole layout, where "Bar" is layout[1] and "Bar Money" is layout[3], one
// more than their places in the list above. A save id used twice is reported at the later entry
// and names the earlier one: giving "Bar" the id 9 puts the problem on "Bar Money".
TEST(CounterLevelData, ProblemsNameThePlace) {
  const std::vector<testing::BrokenText> cases = {
      {R"("stack": "Bar Sushi")", R"("stack": "Nothing")",
       R"($.layout[1].stack: no entry named "Nothing")"},
      {R"("stack": "Bar Sushi")", R"("stack": "Bar Money")",
       R"($.layout[1].stack: "Bar Money" is a moneyPile entry; expected stack)"},
      {R"("pile": "Bar Money")", R"("pile": "Wall")",
       R"($.layout[1].pile: "Wall" is a obstacle entry; expected moneyPile)"},
      {R"("pile": "Bar Money", )", "", "$.layout[1].pile: missing"},
      {R"("saveId": 7,)", R"("saveId": 9,)",
       R"($.layout[3].saveId: save id 9 is already used by "Bar" ($.layout[1]))"},
      {R"("saveId": 7,)", "", "$.layout[1].saveId: missing"},
      {R"("seats": [ { "offset")", R"("chairs": [ { "offset")",
       "$.layout[1].chairs: unknown field"},
      {R"({ "offset": [0.5, 0, 1.6] } ])", R"({ "offset": [0.5, 0, 1.6], "eats": 1 } ])",
       "$.layout[1].seats[1].eats: unknown field"},
      {R"("heading": 180, "eat")", R"("heading": 400, "eat")",
       "$.layout[1].seats[0].heading: must be between -360 and 360"},
      {R"("eat": [-0.5, 0, 0.3])", R"("eat": [-0.5, 0])",
       "$.layout[1].seats[0].eat: expected an array of three numbers"},
      {R"("serviceDuration": 2.5)", R"("serviceDuration": -1)",
       "$.layout[1].serviceDuration: must be between 0 and 600"},
      {R"("size": [2, 0.9, 1])", R"("size": [2, 0, 1])",
       "$.layout[1].size: expected three numbers, each above 0"},
  };
  testing::ExpectProblems(kRestaurantLevel, cases);
}

TEST(CounterLevelData, ACounterNeedsOneToSixteenSeats) {
  // Has to match the seats in kRestaurantLevel to the letter, line break and indentation included,
  // as it is the text to be replaced.
  const std::string seats =
      R"("seats": [ { "offset": [-0.5, 0, 1.6], "heading": 180, "eat": [-0.5, 0, 0.3] },
                 { "offset": [0.5, 0, 1.6] } ])";
  // Starts with one empty seat, and the loop adds kMaxSeats more. With a limit of 16 that makes
  // 17, just one too many.
  std::string many = R"("seats": [{})";
  for (int i = 1; i <= kMaxSeats; ++i) many += ", {}";
  many += "]";
  // An empty list, a number, an object and a list too long all get the same message, so the wrong
  // type and the wrong count are one problem to the reader.
  for (const std::string& wrong : {std::string(R"("seats": [])"), std::string(R"("seats": 3)"),
                                   std::string(R"("seats": {})"), many}) {
    LevelData level;
    EXPECT_THAT(Parse(Replace(kRestaurantLevel, seats, wrong), level),
                HasSubstr("level.json: $.layout[1].seats: expected an array of 1 to 16 seats"))
        << wrong;
  }
}

TEST(CounterLayoutBuild, ACounterSeatsItsPlacesAndFindsItsStackAndPile) {
  LevelData level;
  // Parse returns the problems as text, so an empty string means the level was accepted.
  ASSERT_EQ(Parse(kRestaurantLevel, level), "");
  Engine engine;
  engine.log().SetEchoToStderr(false);
  {
    // The scope closes before the first check, so the checks see the objects after the build has
    // ended.
    Engine::BuildScope scope(engine);
    GameObject& ground = engine.CreateObject("Ground");
    BuildLayout({engine, level.layout, ground}, "land");
  }
  GameObject* bar = nullptr;
  for (const auto& object : engine.objects()) {
    // Only an object without a parent counts, so a child that happened to share the name would not
    // be taken for the counter.
    if (object->name() == "Bar" && object->transform().parent() == nullptr) bar = object.get();
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->transform().position(), glm::vec3(2, 0, 3));
  const Service* service = bar->GetComponent<Service>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->SaveId(), 7);
  EXPECT_EQ(service->serviceDuration, 2.5f);
  // The level text gives neither of these two names, so they show what a counter gets without
  // asking.
  EXPECT_EQ(service->serviceAnimation, "Sit");
  EXPECT_EQ(service->serviceAction, "Eat");
  // The entry names its stack by text; by now that has to be a link to the built object, which is
  // tested before it is followed.
  ASSERT_TRUE(service->stack);
  EXPECT_EQ(service->stack->gameObject().name(), "Bar Sushi");
  EXPECT_EQ(service->stack->saveInstance->id, 8);
  ASSERT_TRUE(service->moneyStack);
  EXPECT_EQ(service->moneyStack->gameObject().name(), "Bar Money");
  ASSERT_EQ(service->places.size(), 2u);
  // The seat's offset stays relative to the counter: it is stored as written, not moved by the
  // counter's position of (2, 0, 3).
  EXPECT_EQ(service->places[0].position, glm::vec3(-0.5f, 0, 1.6f));
  // A heading is one number in the level and becomes the turn about the y axis.
  EXPECT_EQ(service->places[0].rotation, glm::vec3(0, 180, 0));
  EXPECT_EQ(service->places[0].eatOffset, glm::vec3(-0.5f, 0, 0.3f));
  EXPECT_EQ(service->places[1].rotation, glm::vec3(0, 180, 0)) << "the default heading";
  EXPECT_EQ(service->places[1].eatOffset, glm::vec3(0)) << "the default";
  const NavMeshObstacle* footprint = bar->GetComponent<NavMeshObstacle>();
  ASSERT_NE(footprint, nullptr) << "the table's footprint";
}

}  // namespace
}  // namespace sushi
