/*
 * Drives the product stack through a stepped engine and checks its live list, its visuals, its
 * stored list and its docking with a carrier. The live list runs newest first and the stored one
 * oldest first; a flag on Add and Get decides whether a change reaches the store. The docking
 * tests set the stack's mode, call Assign and then advance the clock to watch products move. The
 * scene-switch tests load a second scene and return, so a newly built stack has to fill itself
 * from the store, which outlives both scenes.
 */
#include "logistics/stack.h"

#include <gtest/gtest.h>

#include <limits>

#include "logistics/station_scene.h"
#include "platform/scenes.h"

namespace sushi {
namespace {

using testing::StationScene;
using List = std::vector<const ProductObject*>;

class Stacks : public StationScene {
 protected:
  Stacks() : shelf(MakeStack("Shelf", {6, 0, 6}, 4)) {
    player->capacity = 6;
    // The first step starts the components before a test touches them. It is also the step on
    // which a stack reads back its stored list.
    engine.Step();
  }
  // The products on the shelf, oldest first.
  List Stored() const { return *saves->Get(4); }
  // A failed ASSERT leaves this helper, not the calling test, which would then go on with fewer
  // products than it asked for.
  void Carry(int n, const ProductObject& kind) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(carrier->Add(&kind));
  }

  Stack& shelf;
};

TEST_F(Stacks, GridSlotsAreCentredOnThePivotAndGrowUpwards) {
  struct Case {
    glm::ivec2 axes;
    int slot;
    glm::vec3 point;
  };
  // Slots fill along z, then x, then upwards in layers 0.15 high. On 2 by 3 axes a layer holds
  // six, so slot 7 is index 1 of the second layer: x column 0 (0.125), z row 1 (0.2), y 0.275 +
  // 0.15 = 0.425. An empty layer, or slot 999 on a one-slot layer, gives the zero point.
  for (const Case& c :
       {Case{{1, 1}, 0, {0.2f, 0.275f, 0.2f}}, Case{{1, 1}, 3, {0.2f, 0.725f, 0.2f}},
        Case{{2, 3}, 7, {0.125f, 0.425f, 0.2f}}, Case{{2, 3}, 5, {0.275f, 0.275f, 0.35f}},
        Case{{0, 1}, 2, {0, 0, 0}}, Case{{1, 1}, 999, {0, 0, 0}}}) {
    shelf.axes = c.axes;
    const glm::vec3 p = shelf.GetPoint(c.slot, false);
    EXPECT_NEAR(glm::distance(p, c.point), 0.0f, 1e-5f)
        << c.axes.x << "x" << c.axes.y << " #" << c.slot;
  }
  // Code may set a layer wider than an int can count: one layer then holds every slot.
  shelf.axes = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  EXPECT_FLOAT_EQ(shelf.GetPoint(std::numeric_limits<int>::max(), false).y, 0.275f);
  shelf.axes = {1, 1};
  // Without a slot number the stack gives the place of its next product, slot 0 while it is empty.
  // The true flag asks for world space, which adds the pivot's position.
  EXPECT_EQ(shelf.GetPoint(std::nullopt, true), glm::vec3(6, 0, 6) + shelf.GetPoint(0, false));
}

TEST_F(Stacks, ProductsPileUpNewestOnTopAndLeaveLastInFirstOut) {
  EXPECT_TRUE(shelf.Add(&salmon, true));
  EXPECT_TRUE(shelf.Add(&tuna, true));
  EXPECT_EQ(shelf.productList(), (List{&tuna, &salmon}));
  EXPECT_EQ(Stored(), (List{&salmon, &tuna}));
  // This reference stays in use after the product is taken: its object is parked far below the
  // floor and switched off, not destroyed.
  const GameObject& top = *shelf.sProductList[0].transform;
  EXPECT_EQ(top.name(), "tuna");
  // Entry 0 of the list is the newest product, so with two products it stands in the highest used
  // slot, 1.
  EXPECT_EQ(top.transform().localPosition(), shelf.GetPoint(1, false));
  EXPECT_TRUE(top.transform().IsChildOf(shelf.pivot->transform()));

  // The first flag says whether to remove: false just looks at the top product, so the count stays
  // at two.
  EXPECT_EQ(shelf.Get(false, true), &tuna);
  EXPECT_EQ(shelf.count(), 2);
  EXPECT_EQ(shelf.Get(true, true), &tuna);
  EXPECT_EQ(Stored(), (List{&salmon}));
  EXPECT_EQ(top.transform().position(), glm::vec3(0, -999, 0));
  EXPECT_FALSE(top.activeSelf());
  EXPECT_EQ(shelf.Get(true, false), &salmon);
  EXPECT_EQ(Stored(), (List{&salmon})) << "only saving calls change the stored list";
  EXPECT_EQ(shelf.Get(true, true), nullptr);

  shelf.limit = 1;
  EXPECT_TRUE(shelf.Add(&salmon, false));
  EXPECT_FALSE(shelf.Add(&salmon, false));
  EXPECT_FALSE(shelf.Add(nullptr, false));
}

TEST_F(Stacks, EachChangeBouncesThePivot) {
  shelf.Add(&salmon, false);
  StepSeconds(0.1);
  // The height dips to 0.8 at 0.1 s. By 0.25 s the scale must be exactly one, so that repeated
  // changes cannot leave the pivot a little deformed.
  EXPECT_NEAR(shelf.pivot->transform().localScale().y, 0.8f, 1e-4f);
  StepSeconds(0.15);
  EXPECT_EQ(shelf.pivot->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Stacks, PutModeTakesOneMatchingProductPerDelayUntilTheStackIsFull) {
  // Four of the six places are taken, so two of the carrier's five products fit: the shelf ends at
  // 6 and the carrier at 3.
  for (int i = 0; i < 4; ++i) shelf.Add(&salmon, true);
  shelf.type = &salmon;
  Carry(5, salmon);
  shelf.Assign(carrier);  // 0 s
  EXPECT_TRUE(shelf.state());
  StepSeconds(0.2);
  EXPECT_EQ(shelf.count(), 4) << "the first transfer waits for the delay";
  StepSeconds(0.067);  // 0.267 s
  EXPECT_EQ(shelf.count(), 5);
  EXPECT_EQ(carrier->count(), 4);
  // The delay of 0.25 s runs again between transfers. After the one seen at 0.267 s the next is
  // due at about 0.517 s: too early here, done by 0.55 s.
  StepSeconds(0.2);  // 0.467 s
  EXPECT_EQ(shelf.count(), 5);
  StepSeconds(0.083);  // 0.55 s
  EXPECT_EQ(shelf.count(), 6);
  // Filling the last place does not end the docking; the stack notices that it is full when it
  // next tries to take a product.
  EXPECT_TRUE(shelf.state());
  StepSeconds(0.3);  // 0.85 s: full at the next attempt, the docking ends
  EXPECT_FALSE(shelf.state());
  EXPECT_EQ(carrier->count(), 3);
  EXPECT_EQ(Stored().size(), 6u);
}

TEST_F(Stacks, PutModeEndsAtOnceWhenTheCarrierHasNothingOfItsKind) {
  shelf.type = &salmon;
  Carry(2, tuna);
  shelf.Assign(carrier);
  // 0.3 s lies past the first delay, so the unchanged counts also show that no tuna was moved once
  // a transfer could be due.
  StepSeconds(0.3);
  EXPECT_FALSE(shelf.state());
  EXPECT_EQ(carrier->count(), 2);
  EXPECT_TRUE(shelf.IsEmpty());
}

TEST_F(Stacks, TakeModeHandsOneProductPerFrameUntilTheCarrierIsFull) {
  shelf.take = true;
  for (int i = 0; i < 5; ++i) shelf.Add(&salmonRoll, true);
  // Three of the carrier's six places are taken, so three rolls can follow and the shelf goes from
  // 5 to 2.
  Carry(3, salmon);
  shelf.Assign(carrier);
  StepSeconds(0.2);
  EXPECT_EQ(shelf.count(), 5);
  int frames = 0;
  // Steps frame by frame to stop on the very frame of the first handover, since the checks after
  // it count single frames. The bound of ten keeps the test from hanging if nothing moves.
  while (shelf.count() == 5 && frames < 10) {
    engine.Step();
    ++frames;
  }
  EXPECT_GE(engine.clock().time() - shelf.anchor, 0.25 - 1e-9) << "first after the delay";
  EXPECT_EQ(shelf.count(), 4);
  engine.Step();
  EXPECT_EQ(shelf.count(), 3);
  engine.Step();
  EXPECT_EQ(shelf.count(), 2);
  StepFrames(20);
  EXPECT_EQ(shelf.count(), 2);
  EXPECT_EQ(carrier->count(), 6);
  EXPECT_EQ(carrier->productList.back(), &salmonRoll);
  EXPECT_TRUE(shelf.state()) << "the docking stays";
  EXPECT_EQ(Stored().size(), 2u);
  // Shown counts active objects by model name, so the three salmon on the trays, named
  // differently, are not in the sum.
  EXPECT_EQ(Shown(salmonRollModel), 2 + 3) << "two on the shelf, three on the trays";

  carrier->Get(true, nullptr);
  engine.Step();
  EXPECT_EQ(shelf.count(), 1) << "room again: the next one follows at once";
}

TEST_F(Stacks, ABackpackStackTakesOnlyItsKindOfFishFromTheHold) {
  shelf.type = &salmon;
  shelf.backpack = true;
  // In backpack mode the source is the hold, not the carrier. A fish counts by the product it
  // gives: the two salmon fish match the shelf's type, and the tuna between them is passed over.
  instance->Add(salmonFish);
  instance->Add(tunaFish);
  instance->Add(salmonFish);
  shelf.Assign(carrier);
  StepSeconds(0.267);
  EXPECT_EQ(shelf.count(), 1);
  StepSeconds(0.267);
  EXPECT_EQ(shelf.count(), 2);
  EXPECT_EQ(instance->FishList(), (std::vector<const FishObject*>{&tunaFish}));
  EXPECT_TRUE(shelf.state()) << "the hold is not empty yet";
  // The third attempt finds no salmon left, and that ends the docking even though a tuna is still
  // in the hold.
  StepSeconds(0.267);
  EXPECT_FALSE(shelf.state());
  EXPECT_EQ(instance->FishList().size(), 1u);
  EXPECT_TRUE(carrier->IsEmpty());
}

TEST_F(Stacks, AnInteractiveStackTakesTheCarrierButNeverRuns) {
  shelf.interactive = true;
  Carry(2, salmon);
  shelf.Assign(carrier);
  // A full second is four times the delay, long enough for a running docking to have moved both
  // products.
  StepSeconds(1.0);
  EXPECT_FALSE(shelf.state());
  EXPECT_EQ(shelf.carrier(), carrier);
  EXPECT_TRUE(shelf.IsEmpty());
  // Put moves one product at once, without a delay and without a docking under way.
  shelf.Put(carrier);
  EXPECT_EQ(shelf.count(), 1);
}

TEST_F(Stacks, OnATrayPileTheProductsShowOnTraysAndThePointsComeFromThePile) {
  GameObject& object = engine.CreateObject("Counter");
  object.transform().setPosition({-4, 0, 2});
  TrayStack& trays = object.AddComponent<TrayStack>();
  trays.tray = &trayModel;
  trays.pivot = Handle<GameObject>(object);
  trays.visible = true;
  Stack& counter = object.AddComponent<Stack>();
  counter.trayStack = Handle<TrayStack>(trays);
  counter.pivot = Handle<GameObject>(object);
  SaveInstance& id = object.AddComponent<SaveInstance>();
  id.id = 9;
  counter.saveInstance = Handle<SaveInstance>(id);
  // Stored before the step, because the counter restores itself during it. Three products at two
  // places per tray need two trays.
  saves->Set(9, std::make_shared<List>(List{&salmon, &tuna, &salmonRoll}));
  engine.Step();
  ASSERT_EQ(trays.trayList.size(), 2u) << "the restored products, and no extra bottom tray";
  EXPECT_EQ(trays.trayList[0]->trayProducts[0].product, &salmonRoll) << "newest first";
  EXPECT_EQ(counter.GetPoint(std::nullopt, true), glm::vec3(-4, 0.5f, 2));
  // Slot 0 is the pivot itself. The stack's own grid would have added its offset of (0.2, 0.275,
  // 0.2), so the point must come from the pile.
  EXPECT_EQ(counter.GetPoint(0, true), glm::vec3(-4, 0, 2));
  while (counter.Get(true, true) != nullptr) {
  }
  EXPECT_EQ(trays.trayList.size(), 1u) << "the visible bottom tray stays";
}

TEST_F(Stacks, TheRestoreRebuildsTheStoredListWithoutSavingItAgain) {
  saves->Set(5, std::make_shared<List>(List{&salmon, &salmon, &tuna}));
  Stack& restored = MakeStack("Restored", {0, 0, -6}, 5);
  restored.limit = 2;
  engine.Step();
  EXPECT_EQ(restored.productList(), (List{&tuna, &salmon, &salmon}))
      << "all of it, past the limit: a meal under way stays on a counter's list";
  EXPECT_FALSE(restored.Add(&salmon, true)) << "and nothing more until it is below its limit";
  // Gives the second stack a fresh list of known content under the same id, whatever the first one
  // did to it.
  saves->Set(5, std::make_shared<List>(List{&salmon, &salmon, &tuna}));
  Stack& again = MakeStack("Again", {0, 0, -8}, 5);
  engine.Step();
  EXPECT_EQ(again.Get(true, false), &tuna);
  // Three entries still: a restore that saved what it adds would have made six, and the take above
  // was a non-saving one.
  EXPECT_EQ(*saves->Get(5), (List{&salmon, &salmon, &tuna}));
}

TEST_F(Stacks, TheIconShowsWhatTheKindBecomes) {
  // Salmon has a further product, the roll, so its stand shows that one's sushi shape. Tuna has
  // none and shows its own fish shape.
  for (const ProductObject* kind : {&salmon, &tuna}) {
    Stack& stand = MakeStack("Stand", {0, 0, 8});
    UiImage& icon = engine.CreateObject("icon").AddComponent<UiImage>();
    stand.productIcon = Handle<UiImage>(icon);
    stand.type = kind;
    engine.Step();
    EXPECT_EQ(icon.icon, kind == &salmon ? "sushi" : "fish") << kind->name;
  }
}

TEST_F(Stacks, AddingAndTakingForeverReusesTheSameVisuals) {
  shelf.limit = 32;
  for (int i = 0; i < 32; ++i) shelf.Add(&salmon, true);
  engine.Step();
  // Counted with 32 salmon visuals already made, so the later bound leaves room just for the tuna
  // ones.
  const std::size_t objects = engine.objects().size();
  // Keeps the stack near its limit while the kinds mix. From 32 a round of three goes 31, 32, then
  // a refused add becomes a take, 31; the next goes 30, 31, 32.
  for (int i = 0; i < 5000; ++i) {
    if (i % 3 == 0) {
      shelf.Get(true, true);
    } else if (!shelf.Add(i % 2 ? &salmon : &tuna, true)) {
      shelf.Get(true, true);
    }
  }
  while (shelf.Get(true, true) != nullptr) {
  }
  // A full load of tuna needs 32 tuna visuals at once, the worst case for the pools while the
  // salmon ones lie idle.
  for (int i = 0; i < 32; ++i) shelf.Add(&tuna, true);
  engine.Step();
  EXPECT_LE(engine.objects().size(), objects + 32) << "at most one pool of each kind";
  EXPECT_EQ(Stored().size(), 32u);
}

TEST_F(Stacks, EveryChangeIsTraced) {
  std::vector<std::string> lines;
  engine.events().SetSink(
      [&](std::string_view name, GameEvents::Fields fields) {
        lines.push_back(std::string(name) + " " + fields.dump());
      },
      nullptr);
  shelf.Add(&salmon, true);
  // Looking at the top changes nothing, so it must leave no line in the trace. The counts traced
  // are those after each change.
  shelf.Get(false, true);
  shelf.Get(true, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"stack {\"name\":\"Shelf\",\"count\":1}",
                                             "stack {\"name\":\"Shelf\",\"count\":0}"}));
}

// A real switch to "Water" and back: the land scene's stack comes back as it was left.
class StackAcrossScenes : public testing::EngineTest {
 protected:
  StackAcrossScenes() {
    GameObject& object = engine.CreateObject("instance");
    object.AddComponent<InterstitialSaves>();
    // The store sits on this object and must survive the load; otherwise the new stack would find
    // nothing under its id.
    engine.KeepAlive(object);
    instance = &object.AddComponent<Instance>();
    // Runs on each load of the scene, so a return builds a new, empty stack whose contents can
    // come only from the store under id 3.
    engine.scenes().Register("Game", [this](Engine& e) {
      e.CreateObject("PoolManager").AddComponent<PoolManager>();
      e.CreateObject("hub").AddComponent<GameManager>();
      GameObject& drop = e.CreateObject("Drop");
      Stack& stack = drop.AddComponent<Stack>();
      stack.limit = 3;
      stack.pivot = Handle<GameObject>(e.CreateObject("Drop Pivot", &drop));
      SaveInstance& id = drop.AddComponent<SaveInstance>();
      id.id = 3;
      stack.saveInstance = Handle<SaveInstance>(id);
    });
    engine.scenes().Register("Water",
                             [](Engine& e) { e.CreateObject("hub").AddComponent<GameManager>(); });
    engine.scenes().Load("Game");
    engine.Step();
  }

  // Loading takes some frames, so this steps until the scene is active, at most 120 times. The
  // last step lets the new scene's components start and restore. Pointers into the old scene are
  // invalid afterwards.
  void SwitchTo(const std::string& scene) {
    instance->Load(scene, 0.0);
    for (int i = 0; i < 120 && engine.scenes().activeName() != scene; ++i) engine.Step();
    engine.Step();
  }

  static Stack* Drop(Engine& e) { return e.FindObjectOfType<Stack>(); }

  Prefab rollModel = testing::ProductModel("roll", glm::vec4(1.0f));
  Prefab fishModel = testing::ProductModel("fish", glm::vec4(1.0f));
  // The products belong to the fixture, not to a scene, so the pointers in the stored list stay
  // valid across the switch.
  ProductObject roll{"Roll", {}, &rollModel};
  ProductObject fish{"Fish", {}, &fishModel};
  Instance* instance = nullptr;
};

TEST_F(StackAcrossScenes, ContentsComeBackAfterADiveAndTheTimeUnderwater) {
  Stack* drop = Drop(engine);
  ASSERT_NE(drop, nullptr);
  drop->Add(&fish, true);
  drop->Add(&roll, true);
  drop->Add(&fish, true);
  // The live stack loses its newest fish, but the stored list goes from fish, roll, fish to roll,
  // fish.
  drop->Get(true, true);
  drop->Add(&roll, false);  // not saved: gone after the switch
  // A handle turns false when its component is destroyed, which the plain pointer could not show.
  const Handle<Stack> left(*drop);

  SwitchTo("Water");
  ASSERT_EQ(engine.scenes().activeName(), "Water");
  EXPECT_EQ(Drop(engine), nullptr);
  SwitchTo("Game");
  ASSERT_EQ(engine.scenes().activeName(), "Game");
  Stack* back = Drop(engine);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(left) << "the land scene's stack was destroyed with its scene";
  // Taking the top fish removed the earliest fish from the stored list: the kinds and counts come
  // back, the order of kinds is the stored one.
  EXPECT_EQ(back->productList(), (List{&fish, &roll}));
  EXPECT_EQ(back->sProductList[0].transform->name(), "fish");
}

// A counter serves a meal off its record only once it is paid: a full counter with a meal under
// way at the switch stores one product more than its limit, and the customer re-seated after the
// dive comes back for it. All of it must come back, or that product is lost.
TEST_F(StackAcrossScenes, AFullCounterWithAMealUnderWayComesBackWhole) {
  Stack* counter = Drop(engine);
  ASSERT_NE(counter, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(counter->Add(&roll, true));
  ASSERT_EQ(counter->Get(true, false), &roll) << "served, not yet paid";
  // The unsaved take left two live and three stored, so this add fits the limit of three and
  // brings the stored list to four.
  ASSERT_TRUE(counter->Add(&fish, true)) << "the gap filled again";

  SwitchTo("Water");
  SwitchTo("Game");
  Stack* back = Drop(engine);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(instance->interstitialSave.get()->Get(3)->size(), 4u);
  EXPECT_EQ(back->count(), 4) << "the stored products, the meal under way among them";
  EXPECT_TRUE(back->IsFull(0)) << "over its limit until the customer takes the meal again";
  EXPECT_FALSE(back->Add(&roll, true));
}

}  // namespace
}  // namespace sushi
