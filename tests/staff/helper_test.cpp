// A helper at work in a small restaurant built from level data: one source stack (a sushi table's
// output) and two counter stacks, played through the real land scene.

#include "staff/helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/instance.h"
#include "economy/payment_field.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "support/level_text.h"

namespace sushi {
namespace {

// The helper starts between the source on the left and the two counters' stacks on the right;
// the player stands in a corner, out of the way.
std::string StaffLevel(const std::string& helperExtra = "", const std::string& field = "") {
  testing::LevelText text;
  text.products.push_back(
      R"("tea": { "icon": {"shape": "fish", "color": "#88aa44"}, "cost": 2,
                 "model": [{"mesh": "sphere"}] })");
  text.layout = {
      R"({ "kind": "spawn", "name": "Start", "position": [-6, 0, 6] })",
      R"({ "kind": "stack", "name": "Out", "position": [-4, 0, 0], "saveId": 1, "take": true,
           "limit": 12 })",
      R"({ "kind": "stack", "name": "Bar A", "position": [4, 0, -2], "saveId": 2,
           "type": "sushi", "limit": 3 })",
      R"({ "kind": "stack", "name": "Bar B", "position": [4, 0, 2], "saveId": 3,
           "type": "sushi", "limit": 3 })",
      R"({ "kind": "helper", "name": "Waiter", "position": [0, 0, 0], "saveId": 4,
           "sources": ["Out"], "targets": ["Bar A", "Bar B"], "capacity": 4, "speed": 4)" +
          helperExtra + " }",
  };
  if (!field.empty()) text.layout.push_back(field);
  return text.Text();
}

const char* const kHireField =
    R"({ "kind": "paymentField", "name": "Hire", "position": [-2, 0, 5], "saveId": 9,
         "cost": 50, "builds": ["Waiter"] })";

struct Event {
  std::string name;
  GameEvents::Fields fields;
};

class HelperAtWork : public ::testing::Test {
 protected:
  ~HelperAtWork() override { engine.reset(); }

  void Launch(const std::string& text) {
    engine.reset();
    std::string error;
    ASSERT_TRUE(ParseLevelData(text, "level.json", level, error)) << error;
    content = std::make_unique<GameContent>(level);
    engine = std::make_unique<Engine>();
    engine->log().SetEchoToStderr(false);
    engine->SetStore(&store);
    engine->events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          events.push_back({std::string(name), std::move(fields)});
        },
        nullptr);
    RegisterScenes(*engine, *content);
    engine->scenes().Load("Game");
    engine->Step();
  }

  // The dive and the return, as the game instance switches scenes.
  void DiveAndReturn() {
    Instance::Singleton->Load("Water", 0.0);
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeName() == "Water"; }, 5.0));
    Instance::Singleton->Load("Game", 0.0);
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeName() == "Game"; }, 5.0));
    engine->Step();
  }

  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine->Step();
  }
  // Steps until `done` holds, at most `seconds`; whether it did.
  template <class Done>
  bool StepUntil(Done done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine->Step();
    return done();
  }

  GameObject* Find(const std::string& name) const {
    for (const auto& object : engine->objects()) {
      if (object->name() == name && object->transform().parent() == nullptr &&
          !object->IsDestroyQueued()) {
        return object.get();
      }
    }
    return nullptr;
  }
  Stack& StackNamed(const std::string& name) const { return *Find(name)->GetComponent<Stack>(); }
  Helper& Waiter() const { return *Find("Waiter")->GetComponent<Helper>(); }
  Carrier& Hands() const { return *Find("Waiter")->GetComponent<Carrier>(); }
  const ProductObject* Product(const std::string& name) const {
    return level.kinds.FindProduct(name);
  }
  void Fill(const std::string& stack, const std::string& product, int count) {
    for (int i = 0; i < count; ++i) StackNamed(stack).Add(Product(product), true);
  }
  // The counts of the helper's own events, and the sum of their `count`s.
  int Total(const std::string& event) const {
    int total = 0;
    for (const Event& each : events) {
      if (each.name == event && each.fields["name"] == "Waiter")
        total += each.fields["count"].get<int>();
    }
    return total;
  }
  int Count(const std::string& event) const {
    int found = 0;
    for (const Event& each : events) found += each.name == event ? 1 : 0;
    return found;
  }

  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
  std::unique_ptr<Engine> engine;
  std::vector<Event> events;
};

TEST_F(HelperAtWork, CarriesFromTheSourceToATargetAndTracesBothEnds) {
  Launch(StaffLevel());
  Fill("Out", "sushi", 3);
  ASSERT_TRUE(StepUntil([&] { return StackNamed("Bar A").count() == 3; }, 20.0));
  EXPECT_EQ(StackNamed("Out").count(), 0);
  EXPECT_EQ(StackNamed("Bar B").count(), 0);
  EXPECT_TRUE(Hands().IsEmpty());
  EXPECT_EQ(Total("helper.pickup"), 3);
  EXPECT_EQ(Total("helper.drop"), 3);
  EXPECT_EQ(Count("helper.pickup"), 1);
  EXPECT_EQ(Count("helper.drop"), 1);
  // The player's hands are the only ones the carry event reports.
  EXPECT_EQ(Count("carry"), 0);
}

// What the helper moves in one go, from the contents of the source (newest last) and the two
// counters' stacks, each of which takes sushi and holds 3.
TEST_F(HelperAtWork, TakesOnlyWhatTheTargetsHaveRoomFor) {
  struct Case {
    const char* what;
    std::vector<std::string> out;
    int barA, barB;
    int outAfter, barAAfter, barBAfter;
  };
  const std::vector<Case> cases = {
      {"the first target is full: it brings them to the second", {"sushi", "sushi"}, 3, 0, 0, 3, 2},
      {"room for one in all: the rest stay at the source",
       {"sushi", "sushi", "sushi", "sushi"},
       2,
       3,
       3,
       3,
       3},
      {"room for two, one in each", {"sushi", "sushi"}, 2, 2, 0, 3, 3},
      {"a product no target takes is left, and what lies under it",
       {"sushi", "tea"},
       0,
       0,
       2,
       0,
       0},
      {"every target full: nothing moves", {"sushi"}, 3, 3, 1, 3, 3},
      {"nothing to carry", {}, 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    Launch(StaffLevel());
    for (const std::string& product : c.out) Fill("Out", product, 1);
    Fill("Bar A", "sushi", c.barA);
    Fill("Bar B", "sushi", c.barB);
    StepSeconds(20.0);
    EXPECT_EQ(StackNamed("Out").count(), c.outAfter);
    EXPECT_EQ(StackNamed("Bar A").count(), c.barAAfter);
    EXPECT_EQ(StackNamed("Bar B").count(), c.barBAfter);
    EXPECT_TRUE(Hands().IsEmpty());
    EXPECT_EQ(Total("helper.drop"), Total("helper.pickup"));
    EXPECT_EQ(Waiter().task(), Helper::Task::Idle);
  }
}

TEST_F(HelperAtWork, StandsStillWhenNothingIsToCarryAndGoesAgainWhenThereIs) {
  Launch(StaffLevel());
  Fill("Out", "sushi", 2);
  ASSERT_TRUE(StepUntil([&] { return StackNamed("Bar A").count() == 2; }, 20.0));
  StepSeconds(1.0);
  const glm::vec3 resting = Find("Waiter")->transform().position();
  StepSeconds(5.0);
  EXPECT_EQ(Waiter().task(), Helper::Task::Idle);
  EXPECT_FALSE(Find("Waiter")->GetComponent<NavAgent>()->hasDestination());
  EXPECT_LT(glm::length(Find("Waiter")->transform().position() - resting), 1e-4f);
  // Room left for one at the first counter, three at the second.
  Fill("Out", "sushi", 2);
  ASSERT_TRUE(StepUntil([&] { return StackNamed("Out").count() == 0 && Hands().IsEmpty(); }, 20));
  EXPECT_EQ(StackNamed("Bar A").count(), 3);
  EXPECT_EQ(StackNamed("Bar B").count(), 1);
}

// The source's spot inside a box nobody can stand in: the walk ends at the box's side.
TEST_F(HelperAtWork, ASpotItCannotStandOnItServesFromTheDockingAreaOrNotAtAll) {
  struct Case {
    const char* what;
    const char* reach;
    int outAfter;
  };
  const std::vector<Case> cases = {
      {"the docking area reaches past the box: it docks there", "[4, 4]", 0},
      {"the docking area lies inside the box: it gives the trip up and stands", "[1, 1]", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = testing::Replace(StaffLevel(), R"("take": true,)",
                                        std::string(R"("take": true, "reach": )") + c.reach + ",");
    text = testing::Replace(
        text, R"({ "kind": "spawn")",
        R"({ "kind": "obstacle", "name": "Box", "position": [-4, 0, 0], "size": [2, 1, 2] },
           { "kind": "spawn")");
    Launch(text);
    Fill("Out", "sushi", 2);
    StepSeconds(20.0);
    EXPECT_EQ(StackNamed("Out").count(), c.outAfter);
    EXPECT_EQ(StackNamed("Bar A").count(), 2 - c.outAfter);
    EXPECT_EQ(Waiter().task(), Helper::Task::Idle);
    EXPECT_FALSE(Find("Waiter")->GetComponent<NavAgent>()->hasDestination());
  }
}

TEST_F(HelperAtWork, WhatItCarriesSurvivesADive) {
  Launch(StaffLevel());
  Fill("Out", "sushi", 3);
  // Loaded and on its way to the counter.
  ASSERT_TRUE(StepUntil([&] { return Waiter().task() == Helper::Task::ToTarget; }, 20.0));
  ASSERT_EQ(Hands().count(), 3);
  DiveAndReturn();
  EXPECT_EQ(Hands().count(), 3);
  EXPECT_EQ(StackNamed("Out").count(), 0);
  ASSERT_TRUE(StepUntil([&] { return StackNamed("Bar A").count() == 3; }, 20.0));
  EXPECT_TRUE(Hands().IsEmpty());
  // Delivered, the hands are kept empty too.
  DiveAndReturn();
  EXPECT_TRUE(Hands().IsEmpty());
  EXPECT_EQ(StackNamed("Bar A").count(), 3);
}

TEST_F(HelperAtWork, BehindAnUnboughtFieldItWaitsUntilTheFieldIsBought) {
  Launch(StaffLevel("", kHireField));
  Fill("Out", "sushi", 2);
  StepSeconds(10.0);
  EXPECT_EQ(StackNamed("Out").count(), 2);
  EXPECT_EQ(StackNamed("Bar A").count(), 0);
  Find("Hire")->GetComponent<PaymentField>()->Purchase(false);
  ASSERT_TRUE(StepUntil([&] { return StackNamed("Bar A").count() == 2; }, 20.0));

  // Restored from the save, the field shows the helper at once, and it goes to work.
  Launch(StaffLevel("", kHireField));
  Fill("Out", "sushi", 1);
  EXPECT_TRUE(StepUntil([&] { return StackNamed("Bar A").count() == 1; }, 20.0));
}

}  // namespace
}  // namespace sushi
