/*
 * Drives the fish counter through the hold and reads back what it displays. Adding or taking a
 * fish raises the hold's change event, and the counter answers by rewriting its rows and its count
 * text. It subscribes on its first frame, so tests step the engine once before they expect it to
 * follow changes. Rows are reused: one that is no longer needed is deactivated and stays under the
 * parent.
 */
#include "fishing/fish_counter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/instance.h"
#include "fishing/fish_item.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// A counter with capacity 10 over a hold of kinds a, b and c, each with its own icon colour.
class FishCounterTest : public EngineTest {
 protected:
  FishCounterTest() {
    // The capacity runs from 10 to 20 over ten upgrade levels, so level 0 gives 10 and level 5
    // gives 10 + 10 * 5 / 10 = 15.
    instance._catcher._capacity = {10, 20};
    instance._catcher.upgrades.capacityMax = 10;
    row.build = [](GameObject& root) {
      FishItem& item = root.AddComponent<FishItem>();
      item.image =
          Handle<UiImage>(root.engine().CreateObject("icon", &root).AddComponent<UiImage>());
      item.text = Handle<UiText>(root.engine().CreateObject("count", &root).AddComponent<UiText>());
    };
    GameObject& panel = engine.CreateObject("counter");
    counter = &panel.AddComponent<FishCounter>();
    counter->parent = Handle<GameObject>(engine.CreateObject("rows", &panel));
    counter->item = &row;
    counter->capacityText =
        Handle<UiText>(engine.CreateObject("text", &panel).AddComponent<UiText>());
  }

  const std::string& Text() const { return counter->capacityText->text; }

  // The shown rows in order as kind letter and count: "a2 b1".
  std::string Rows() const {
    std::string rows;
    for (const Handle<FishItem>& item : counter->itemList) {
      // Hidden rows keep their old colour and count, so they must be skipped here; RowObjects
      // still counts them.
      if (!item->gameObject().activeSelf()) continue;
      const glm::vec4 color = item->image->color;
      // Kinds are told apart by icon colour alone, so each fish below needs its own; a colour that
      // is neither a's nor b's reads as c.
      const char kind = color == a.icon.color ? 'a' : color == b.icon.color ? 'b' : 'c';
      rows += (rows.empty() ? "" : " ") + std::string(1, kind) + item->text->text;
    }
    return rows;
  }
  std::size_t RowObjects() const { return counter->parent->transform().childCount(); }

  void Apply(const std::string& operation) {
    const FishObject* kind = operation[1] == 'a' ? &a : operation[1] == 'b' ? &b : &c;
    if (operation[0] == '+') {
      instance.Add(*kind);
    } else {
      // Each kind has its own product, so asking by product takes the oldest fish of just that
      // kind: a, b, a becomes b, a.
      instance.GetFish(true, kind->product);
    }
  }

  ProductObject productA{"A"};
  ProductObject productB{"B"};
  ProductObject productC{"C"};
  FishObject a{"a", {"a", Sprite::Shape::Fish, {1, 0, 0, 1}}, &productA};
  FishObject b{"b", {"b", Sprite::Shape::Circle, {0, 1, 0, 1}}, &productB};
  FishObject c{"c", {"c", Sprite::Shape::Star, {0, 0, 1, 1}}, &productC};
  Instance& instance = engine.CreateObject("instance").AddComponent<Instance>();
  Prefab row{"row", nullptr};
  FishCounter* counter = nullptr;
};

struct CounterCase {
  std::string name;
  std::vector<std::string> operations;  // "+a" catches an a, "-a" takes the product of a
  std::string rows;
  std::string text;
  std::size_t rowObjects;
};

class FishCounterRows : public FishCounterTest,
                        public ::testing::WithParamInterface<CounterCase> {};

// The step comes first because changes made before the counter subscribes would not reach it one
// by one.
TEST_P(FishCounterRows, ShowOneRowPerKindInOrderOfFirstCatch) {
  engine.Step();
  for (const std::string& operation : GetParam().operations) Apply(operation);
  EXPECT_EQ(Rows(), GetParam().rows);
  EXPECT_EQ(Text(), GetParam().text);
  EXPECT_EQ(RowObjects(), GetParam().rowObjects) << "rows are hidden, never destroyed";
}

// Rows are filled from the top, not tied to a kind. After "+a", "+b", "-a" the first row shows b
// and the second is hidden; "+c" then reuses the second, so the object count stays at 2.
INSTANTIATE_TEST_SUITE_P(
    Catches, FishCounterRows,
    ::testing::Values(
        CounterCase{"EmptyHold", {}, "", "0/10", 0},
        CounterCase{"TwoKinds", {"+a", "+b", "+a"}, "a2 b1", "3/10", 2},
        CounterCase{"TakingTheOldestAPutsBFirst", {"+a", "+b", "+a", "-a"}, "b1 a1", "2/10", 2},
        CounterCase{"LastOfTheFirstKindHidesTheSecondRow", {"+a", "+b", "-a"}, "b1", "1/10", 2},
        CounterCase{"HiddenRowComesBackForANewKind", {"+a", "+b", "-a", "+c"}, "b1 c1", "2/10", 2},
        CounterCase{"AllTakenHidesEveryRow", {"+a", "+b", "-b", "-a"}, "", "0/10", 2},
        CounterCase{"AboveTheCapacity",
                    {"+a", "+a", "+a", "+a", "+a", "+a", "+a", "+a", "+a", "+a", "+a"},
                    "a11",
                    "11/10",
                    1}),
    [](const ::testing::TestParamInfo<CounterCase>& param) { return param.param.name; });

// The hold already has two fish, yet an early UpdateUI can show just the capacity. The first frame
// must pick up the existing list itself, since no further change event follows.
TEST_F(FishCounterTest, ShowsTheHoldAsItIsOnItsFirstFrame) {
  instance.Add(a);
  instance.Add(b);
  counter->UpdateUI();
  EXPECT_EQ(Text(), "0/10") << "before its first frame it has no list to count";
  engine.Step();
  EXPECT_EQ(Rows(), "a1 b1");
  EXPECT_EQ(Text(), "2/10");
}

TEST_F(FishCounterTest, CapacityUpgradeShowsOnlyWhenTheCounterIsTold) {
  engine.Step();
  instance.Add(a);
  // Writing the level directly raises no change event, so the text keeps the old capacity until
  // UpdateUI is called.
  instance._catcher.upgrades.capacityLevel = 5;  // capacity 15
  EXPECT_EQ(Text(), "1/10");
  counter->UpdateUI();
  EXPECT_EQ(Text(), "1/15");
  EXPECT_EQ(Rows(), "a1");
}

// Disabling drops the subscription and enabling does not restore it, so the text stays at 1 while
// the hold grows to 3.
TEST_F(FishCounterTest, ADisabledCounterStopsFollowingTheHoldForGood) {
  engine.Step();
  instance.Add(a);
  counter->setEnabled(false);
  instance.Add(b);
  EXPECT_EQ(Text(), "1/10");
  counter->setEnabled(true);
  engine.Step();
  instance.Add(c);
  EXPECT_EQ(Text(), "1/10") << "it subscribes on its first frame only";
  EXPECT_EQ(instance.OnFishListChange.Count(), 0u);
}

}  // namespace
}  // namespace sushi
