/*
 * Drives a sushi table in a stepped scene and checks both of its jobs: turning input products into
 * output products on a cooldown, and handing the product of a held fish to the carrier. Kitchen
 * wires the table to its stacks, chef and knife; a test then fills a stack or the hold, steps the
 * engine and reads the result. A hand-out spends time in the air, so several tests change the
 * hands or the table before it lands and check where the fish ends up. The last test covers the
 * trash, which takes from the same carrier.
 */
#include "logistics/sushi_table.h"

#include <gtest/gtest.h>

#include "logistics/station_scene.h"
#include "logistics/trash.h"

namespace sushi {
namespace {

using testing::StationScene;
using List = std::vector<const ProductObject*>;
using Hold = std::vector<const FishObject*>;

// A table at (4, 0, 0) with its chef, turning the input stack's products into the output's.
class Kitchen : public StationScene {
 protected:
  // The stacks are references, so they are bound here, before the body points the table at them.
  Kitchen() : in(MakeStack("Table In", {3, 0, 1})), out(MakeStack("Table Out", {5, 0, 1})) {
    GameObject& object = engine.CreateObject("Table");
    object.transform().setPosition({4, 0, 0});
    table = &object.AddComponent<SushiTable>();
    table->pointOffset = {0, 1, 0};
    table->cheff = Handle<Animator>(testing::BuildChef(engine, object));
    table->input = Handle<Stack>(in);
    table->output = Handle<Stack>(out);
    visual = &engine.CreateObject("Knife", &object);
    table->preparationObject = Handle<GameObject>(*visual);
    player->capacity = 6;
    engine.Step();
  }

  // Reads the flag on the chef's animator, so a test sees what the chef was told as well as the
  // table's own state().
  bool Cooking() const { return table->cheff->GetBool("Sushi Preparation"); }
  // The preparation visual is shown and hidden by scale: 1 while the table is busy, 0 once it
  // stops.
  float PreparationScale() const { return visual->transform().localScale().x; }

  Stack& in;
  Stack& out;
  SushiTable* table = nullptr;
  GameObject* visual = nullptr;
};

TEST_F(Kitchen, ConvertsOneProductEachTimeMoreThanTheCooldownHasPassed) {
  for (int i = 0; i < 3; ++i) in.Add(&salmon, true);
  engine.Step();  // 1/60 s: busy from now on
  const double busy = engine.clock().time();
  EXPECT_TRUE(table->state());
  EXPECT_TRUE(Cooking());
  EXPECT_EQ(PreparationScale(), 1.0f);
  std::vector<double> conversions;
  // Three conversions take a little over 3 s and 300 frames of 1/60 s give 5 s, so a stalled table
  // fails the size check below instead of looping forever.
  for (int frame = 0; frame < 300 && conversions.size() < 3; ++frame) {
    const int before = out.count();
    engine.Step();
    if (out.count() != before) conversions.push_back(engine.clock().time() - busy);
  }
  ASSERT_EQ(conversions.size(), 3u);
  for (std::size_t i = 0; i < conversions.size(); ++i) {
    // The times are relative to `busy`, so the first is already an interval; later ones count from
    // the conversion before.
    const double since = i == 0 ? conversions[0] : conversions[i] - conversions[i - 1];
    EXPECT_GT(since, 1.0) << i;
    EXPECT_LT(since, 1.0 + 2 * Engine::kFixedStep) << i;
  }
  EXPECT_EQ(out.productList(), (List{&salmonRoll, &salmonRoll, &salmonRoll}));
  engine.Step();
  EXPECT_FALSE(table->state()) << "the input is empty";
  EXPECT_FALSE(Cooking());
  EXPECT_EQ(PreparationScale(), 0.0f);
}

TEST_F(Kitchen, AFullOutputStopsTheChefUntilSomethingIsTaken) {
  // One roll fills a limit of 1, so twice the cooldown passes and the salmon stays in the input.
  out.limit = 1;
  out.Add(&salmonRoll, true);
  in.Add(&salmon, true);
  StepSeconds(2.0);
  EXPECT_FALSE(table->state());
  EXPECT_EQ(in.count(), 1);
  out.Get(true, true);
  engine.Step();
  EXPECT_TRUE(table->state());
  EXPECT_TRUE(Cooking());
  // At 1.0 s the cooldown is reached but not yet passed; the 0.05 s below adds three frames and
  // takes it over. Time spent blocked must not count towards it.
  StepSeconds(1.0);
  EXPECT_TRUE(out.IsEmpty()) << "a full cooldown from the new start";
  StepSeconds(0.05);
  EXPECT_EQ(out.count(), 1);
}

TEST_F(Kitchen, AKindWithoutAConversionIsUsedUp) {
  in.Add(&tuna, true);
  StepSeconds(1.1);
  EXPECT_TRUE(in.IsEmpty());
  EXPECT_TRUE(out.IsEmpty());
}

TEST_F(Kitchen, AHandOutFliesAFishesProductIntoTheHands) {
  instance->Add(salmonFish);
  instance->Add(tunaFish);
  // The oldest fish leaves the hold at once, while its product is still flying and in neither
  // list.
  table->Make(*carrier);
  EXPECT_EQ(instance->FishList(), (Hold{&tunaFish}));
  EXPECT_TRUE(carrier->IsEmpty()) << "the product joins when it lands";
  StepSeconds(0.25);
  EXPECT_EQ(carrier->productList, (List{&salmon}));
}

TEST_F(Kitchen, AHandOutTakesNothingFromAnEmptyHoldOrIntoFullHands) {
  table->Make(*carrier);
  StepSeconds(0.3);
  EXPECT_TRUE(carrier->IsEmpty());
  instance->Add(salmonFish);
  // With a capacity of 0 even empty hands count as full, so the fish must stay in the hold.
  player->capacity = 0;
  table->Make(*carrier);
  StepSeconds(0.3);
  EXPECT_EQ(instance->FishList(), (Hold{&salmonFish}));
}

TEST_F(Kitchen, AHandOutThatFindsTheHandsFullWhenItLandsGoesBackToTheHold) {
  instance->Add(salmonFish);
  instance->Add(tunaFish);
  // Room for one lets the hand-out start, but the tuna takes that place, so the landing has to
  // check again. The salmon fish returns to the front, not behind the tuna fish.
  player->capacity = 1;
  table->Make(*carrier);
  carrier->Add(&tuna);  // the hands fill while the product is in the air
  StepSeconds(0.3);
  EXPECT_EQ(carrier->productList, (List{&tuna}));
  EXPECT_EQ(instance->FishList(), (Hold{&salmonFish, &tunaFish})) << "back where it was";
}

TEST_F(Kitchen, EveryChangeOfTheHoldIsTraced) {
  std::vector<std::string> lines;
  engine.events().SetSink(
      [&](std::string_view name, GameEvents::Fields fields) {
        if (name == "hold") lines.push_back(fields.dump());
      },
      nullptr);
  instance->Add(salmonFish);
  player->capacity = 1;
  table->Make(*carrier);
  carrier->Add(&tuna);
  StepSeconds(0.3);
  // With false this call leaves the hold as it is, so it must not add a fourth line.
  instance->GetFish(false, nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"{\"count\":1}", "{\"count\":0}", "{\"count\":1}"}));
}

TEST_F(Kitchen, AHandOutInTheAirWhenTheTableGoesIsNotLost) {
  instance->Add(salmonFish);
  table->Make(*carrier);
  engine.Destroy(table->gameObject());
  StepSeconds(0.3);
  EXPECT_EQ(instance->FishList(), (Hold{&salmonFish}));
  EXPECT_TRUE(carrier->IsEmpty());
}

TEST_F(Kitchen, TheTrashTakesTheNewestCarriedProduct) {
  GameObject& bin = engine.CreateObject("Trash");
  bin.transform().setPosition({-3, 0, 0});
  Trash& trash = bin.AddComponent<Trash>();
  carrier->Add(&salmon);
  carrier->Add(&tuna);
  trash.Use(*carrier);
  EXPECT_EQ(carrier->productList, (List{&salmon}));
  EXPECT_EQ(Shown(tunaModel), 1) << "in the air";
  StepSeconds(0.25);
  EXPECT_EQ(Shown(tunaModel), 0);
  // Empties the hands, so the second Use has nothing to throw and no salmon may appear in the air.
  carrier->Get(true, nullptr);
  trash.Use(*carrier);
  EXPECT_TRUE(carrier->IsEmpty());
  EXPECT_EQ(Shown(salmonModel), 0);
}

}  // namespace
}  // namespace sushi
