/*
 * Checks how a carrier fills, empties and shows its product list, and how copies of products fly
 * between two points. The Carrying tests call Add and Get and compare the result with the list,
 * the Carry flag, the tray pile and the emitted events. The Flights tests call Transfer and look
 * for the copies among the engine's objects, where landed ones stay parked for reuse. Time passes
 * by stepping the engine.
 */
#include "logistics/carrier.h"

#include <gtest/gtest.h>

#include "logistics/station_scene.h"

namespace sushi {
namespace {

using testing::StationScene;
using List = std::vector<const ProductObject*>;

// The game's events as the trace would get them: "name {fields}".
class EventLog {
 public:
  // The sink holds a pointer to this log, so the log has to stay at one address while events are
  // emitted.
  explicit EventLog(Engine& engine) {
    engine.events().SetSink(
        [this](std::string_view name, GameEvents::Fields fields) {
          lines.push_back(std::string(name) + " " + fields.dump());
        },
        nullptr);
  }
  std::vector<std::string> lines;
};

class Carrying : public StationScene {
 protected:
  Carrying() { engine.Step(); }
  void Carry(const List& list) {
    for (const ProductObject* product : list) ASSERT_TRUE(carrier->Add(product));
  }
};

TEST_F(Carrying, ThePlayerHandsTheCarrierItsActor) {
  EXPECT_EQ(carrier->unit.get(), player);
  EXPECT_EQ(interactor->unit.get(), player);
}

TEST_F(Carrying, ACarrierHoldsNoMoreThanTheActorsCapacity) {
  // Capacity 0 skips the inner loop: the carrier is full while empty and refuses the first tuna.
  for (int capacity : {0, 1, 6}) {
    carrier->productList.clear();
    player->capacity = capacity;
    for (int i = 0; i < capacity; ++i) EXPECT_TRUE(carrier->Add(&salmon)) << capacity;
    EXPECT_TRUE(carrier->IsFull(0)) << capacity;
    EXPECT_FALSE(carrier->Add(&tuna)) << capacity;
    EXPECT_EQ(carrier->count(), capacity);
  }
  // Emptied with the capacity still 6, so the refusal below comes from the null product and not
  // from a lack of room.
  carrier->productList.clear();
  EXPECT_FALSE(carrier->Add(nullptr));
}

TEST_F(Carrying, GetPicksTheNewestOrTheLatestOfAKindAndRemovesTheEarliestOfIt) {
  const ProductObject* a = &salmon;
  const ProductObject* b = &tuna;
  const ProductObject* k = &salmonRoll;
  struct Case {
    bool destroy;
    const ProductObject* type;
    const ProductObject* got;
    List left;
  };
  // The list runs oldest first. From {a, b, a}, asking for no kind or for a returns a and drops
  // the front one, leaving {b, a}. Kind k is absent, so the result is null and the list stays
  // whole; with destroy false nothing is removed.
  for (const Case& c : {Case{true, nullptr, a, {b, a}}, Case{true, a, a, {b, a}},
                        Case{true, b, b, {a, a}}, Case{true, k, nullptr, {a, b, a}},
                        Case{false, a, a, {a, b, a}}, Case{false, nullptr, a, {a, b, a}}}) {
    carrier->productList = {a, b, a};
    EXPECT_EQ(carrier->Get(c.destroy, c.type), c.got);
    EXPECT_EQ(carrier->productList, c.left);
  }
}

TEST_F(Carrying, TheCarryPoseAndTheTrayPileFollowTheList) {
  Carry({&salmon, &tuna, &salmon});
  EXPECT_TRUE(animator->GetBool("Carry"));
  ASSERT_EQ(pile->trayList.size(), 2u) << "two products per tray";
  EXPECT_EQ(pile->trayList[1]->trayProducts[0].product, &salmon);
  engine.Step();
  EXPECT_NE(player->pivot->transform().localScale(), glm::vec3(1.0f)) << "the actor bounces";

  // Cleared by hand, so a look that touched the pose would turn it back to true.
  animator->SetBool("Carry", false);
  EXPECT_EQ(carrier->Get(false, &tuna), &tuna);
  EXPECT_FALSE(animator->GetBool("Carry")) << "a look sets no pose";

  while (!carrier->IsEmpty()) carrier->Get(true, nullptr);
  EXPECT_FALSE(animator->GetBool("Carry"));
  EXPECT_TRUE(pile->trayList.empty());
  StepSeconds(0.5);
  EXPECT_EQ(player->pivot->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Carrying, TheSortPointIsTheTopOfTheCarriedPile) {
  // Taken before the first Add, because the hands hang under the actor's pivot and its bounce
  // scales their offset.
  const glm::vec3 hands = pile->pivot->transform().position();
  EXPECT_EQ(carrier->GetSortPoint(true, -1), hands);
  Carry({&salmon, &salmon, &salmon});
  EXPECT_NEAR(glm::distance(carrier->GetSortPoint(true, -1), hands + glm::vec3(0, 0.5f, 0)), 0.0f,
              1e-5f);
}

TEST_F(Carrying, EveryChangeIsTraced) {
  EventLog events(engine);
  Carry({&salmon, &tuna});
  carrier->Get(false, nullptr);
  carrier->Get(true, nullptr);
  carrier->Add(nullptr);
  // The look and the refused null product leave no line, so five calls give three: counts 1 and 2
  // from adding, then 1 from the removal.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"carry {\"count\":1}", "carry {\"count\":2}",
                                                    "carry {\"count\":1}"}));
}

class Flights : public StationScene {};

TEST_F(Flights, AProductJumpsFromStartToEndAndIsParkedWhenItLands) {
  engine.Step();
  int landed = 0;
  products->Transfer(
      &salmon, [&] { ++landed; }, {0, 0, 0}, {2, 0, 0}, 0.25f);
  EXPECT_EQ(Shown(salmonModel), 1);
  StepFrames(7);  // 0.117 s: halfway, above the line between the points
  // The pointer outlives the landing because the copy is deactivated and moved away, not
  // destroyed.
  const GameObject* copy = nullptr;
  for (const auto& object : engine.objects()) {
    if (object->name() == "salmon") copy = object.get();
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_GT(copy->transform().position().y, 0.5f);
  EXPECT_EQ(landed, 0);
  StepFrames(8);  // 0.25 s
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(copy->transform().position(), glm::vec3(0, -999, 0));
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(0.2f)) << "the model's own size";

  products->Transfer(
      nullptr, [&] { ++landed; }, {0, 0, 0}, {2, 0, 0}, 0.25f);
  StepSeconds(0.5);
  EXPECT_EQ(landed, 1) << "an empty product flies nothing and calls nothing";
}

TEST_F(Flights, TheFirstFlightPlayerOfTheSceneStaysRegistered) {
  Products& second = engine.CreateObject("more").AddComponent<Products>();
  EXPECT_TRUE(Products::Singleton.Is(products));
  EXPECT_FALSE(Products::Singleton.Is(&second));
}

TEST_F(Flights, TenThousandChangesOfHandsReuseTheSameFewCopies) {
  engine.Step();
  player->capacity = 6;
  Stack& shelf = MakeStack("Shelf", {5, 0, 5});
  shelf.limit = 32;
  engine.Step();
  const std::size_t objects = engine.objects().size();
  int transfers = 0;
  while (transfers < 10000) {
    // Two products in the air at a time, from the shelf to the hands and back.
    for (int i = 0; i < 2; ++i, ++transfers) {
      // The first pass finds empty hands and moves a salmon from the shelf to them; the second
      // moves it back and takes it off the shelf, so both are empty again.
      if (carrier->IsEmpty()) {
        shelf.Add(&salmon, false);
        products->Transfer(&salmon, nullptr, {5, 0, 5}, carrier->GetSortPoint(true, -1), 0.25f);
        carrier->Add(shelf.Get(true, false));
      } else {
        shelf.Add(carrier->Get(true, nullptr), false);
        products->Transfer(&salmon, nullptr, carrier->GetSortPoint(true, -1), {5, 0, 5}, 0.25f);
        shelf.Get(true, false);
      }
    }
    engine.Step();
  }
  // Long enough for the last flights to land. A 0.25 s flight spans about 15 frames at 60 a second
  // and two start per frame, so 17 * 2 leaves some margin over 30 copies.
  StepSeconds(0.5);
  // What is on show (at most one product and its tray) and what was in the air at once.
  EXPECT_LE(engine.objects().size(), objects + 2 + 17 * 2);
  EXPECT_EQ(Shown(salmonModel), carrier->count() + shelf.count());
}

}  // namespace
}  // namespace sushi
