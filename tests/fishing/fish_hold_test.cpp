#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "platform/camera/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"
#include "support/test_player.h"

namespace sushi {
namespace {

using testing::BareTestPlayer;
using testing::BuildTestPlayer;
using testing::EngineTest;

// Three fish kinds: a and c both become product A, b becomes product B.
class FishHold : public EngineTest {
 protected:
  FishHold() {
    instance._catcher._capacity = {3, 3};
    instance._catcher.upgrades.capacityMax = 1;
    instance.OnFishListChange.Subscribe([this](const std::vector<const FishObject*>& list) {
      ++changes;
      EXPECT_EQ(&list, &instance.FishList()) << "listeners get the hold itself";
    });
  }

  const FishObject* Kind(char letter) const {
    return letter == 'a' ? &a : letter == 'b' ? &b : letter == 'c' ? &c : nullptr;
  }
  const ProductObject* Product(char letter) const {
    return letter == 'A' ? &productA : letter == 'B' ? &productB : nullptr;
  }
  std::string Hold() const {
    std::string letters;
    for (const FishObject* fish : instance.FishList()) letters += fish->name;
    return letters;
  }

  ProductObject productA{"A"};
  ProductObject productB{"B"};
  FishObject a{"a", {}, &productA};
  FishObject b{"b", {}, &productB};
  FishObject c{"c", {}, &productA};
  Instance& instance = engine.CreateObject("instance").AddComponent<Instance>();
  int changes = 0;
};

// One operation on the hold: "+a" catches an a; "-A" takes the A product, "?A" only asks for it;
// "-*" and "?*" ask for any fish.
struct HoldStep {
  std::string operation;
  char returned;  // the fish letter returned, '.' for none, ' ' for an add
  std::string hold;
  int changes;  // change callbacks so far
};

TEST_F(FishHold, CatchesAndTakesInOrder) {
  const std::vector<HoldStep> steps = {
      {"?*", '.', "", 0},    {"-*", '.', "", 0},  // nothing to take from an empty hold
      {"+a", ' ', "a", 1},   {"+b", ' ', "ab", 2},  {"+c", ' ', "abc", 3},
      {"?A", 'c', "abc", 3},                        // a peek returns the latest catch of the kind
      {"?B", 'b', "abc", 3}, {"-A", 'c', "ab", 4},  // and the take removes that same fish
      {"+a", ' ', "aba", 5}, {"-A", 'a', "ba", 6},  // with one fish per product: the oldest
      {"?*", 'b', "ba", 6},  {"-*", 'b', "a", 7},   // any fish: the first of the hold
      {"-B", '.', "a", 7},   {"?B", '.', "a", 7},   // a kind not in the hold changes nothing
      {"+b", ' ', "ab", 8},  {"+b", ' ', "abb", 9}, {"+b", ' ', "abbb", 10},  // beyond capacity
  };
  for (const HoldStep& step : steps) {
    SCOPED_TRACE(step.operation + " on " + Hold());
    const char op = step.operation[0];
    const char what = step.operation[1];
    if (op == '+') {
      instance.Add(*Kind(what));
    } else {
      const FishObject* fish = instance.GetFish(op == '-', Product(what));
      EXPECT_EQ(fish == nullptr ? '.' : fish->name[0], step.returned);
    }
    EXPECT_EQ(Hold(), step.hold);
    EXPECT_EQ(changes, step.changes);
  }
}

TEST_F(FishHold, IsFullCountsTheFishToBeAdded) {
  struct Case {
    int fish;
    bool fullNow;
    bool fullWithOneMore;
  };
  const std::vector<Case> cases = {
      {0, false, false}, {1, false, false}, {2, false, true}, {3, true, true}, {4, true, true}};
  for (const Case& test : cases) {
    while (static_cast<int>(instance.FishList().size()) < test.fish) instance.Add(a);
    EXPECT_EQ(instance.IsFull(0), test.fullNow) << test.fish << " fish";
    EXPECT_EQ(instance.IsFull(1), test.fullWithOneMore) << test.fish << " fish";
  }
}

// The hub of a scene with a canvas, a counter point, a main camera and a player at the origin.
class IconFlight : public FishHold {
 protected:
  IconFlight() {
    fishIcon.build = [](GameObject& root) {
      root.AddComponent<UiRect>();
      root.AddComponent<UiImage>();
    };
    instance.iconPrefab = &fishIcon;
    GameObject& camera = engine.CreateObject("camera");
    camera.AddComponent<Camera>();
    camera.transform().setPosition({0, 10, -8});
    camera.transform().LookAt({0, 0, 0});
    GameObject& point = engine.CreateObject("point", &canvas.gameObject());
    point.transform().setPosition({900, 120, 0});
    hub.canvas = Handle<Canvas>(canvas);
    hub.fishCounterPoint = Handle<GameObject>(point);
    hub.player = Handle<Player>(*BuildTestPlayer(engine, BareTestPlayer({0, 0, 0}, false)).player);
    a.icon = Sprite{"a", Sprite::Shape::Fish, {1, 0.5f, 0, 1}};
    engine.Step();
  }

  // The icons under the canvas: every child but the counter point.
  std::vector<GameObject*> Icons() const {
    std::vector<GameObject*> icons;
    for (Transform* child : canvas.transform().children()) {
      if (child->gameObject().name() != "point") icons.push_back(&child->gameObject());
    }
    return icons;
  }

  Prefab fishIcon{"icon", nullptr};
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  GameManager& hub = engine.CreateObject("hub").AddComponent<GameManager>();
};

TEST_F(IconFlight, IconAppearsAtThePlayerFliesToTheCounterAndVanishes) {
  const glm::vec3 start =
      Camera::Main(engine)->WorldToScreenPoint({0, 0, 0}, engine.input().screenSize());
  const glm::vec3 end{900, 120, 0};
  instance.Add(a);
  StepFrames(5);
  EXPECT_TRUE(Icons().empty()) << "not before 0.1 s";

  engine.Step();  // 0.1 s
  ASSERT_EQ(Icons().size(), 1u);
  GameObject& icon = *Icons()[0];
  const UiImage& image = *icon.GetComponent<UiImage>();
  EXPECT_EQ(image.icon, "fish");
  EXPECT_EQ(image.color, a.icon.color);
  const glm::vec3 at = icon.transform().position();
  EXPECT_LT(glm::length(glm::vec2(at - start)), 0.15f * glm::length(glm::vec2(end - start)))
      << "it sets off from the player's point on the screen";
  EXPECT_LT(icon.transform().localScale().x, 1.0f) << "it grows from nothing";

  StepFrames(6);  // 0.2 s
  EXPECT_EQ(icon.transform().localScale(), glm::vec3(1.0f)) << "grown in 0.1 s";
  StepFrames(12);  // 0.4 s: the jump of 0.3 s is over
  EXPECT_NEAR(glm::length(icon.transform().position() - end), 0.0f, 1e-3f);
  EXPECT_TRUE(icon.activeSelf());
  StepFrames(10);  // 0.567 s
  EXPECT_TRUE(icon.activeSelf());
  EXPECT_LT(icon.transform().localScale().x, 0.5f) << "shrinking away";
  StepFrames(3);  // 0.617 s
  EXPECT_FALSE(icon.activeSelf()) << "deactivated, not destroyed";
  EXPECT_EQ(Icons().size(), 1u);
}

TEST_F(FishHold, NoHubMeansNoIconButTheCatchCounts) {
  Prefab icon{"icon", [](GameObject& root) { root.AddComponent<UiImage>(); }};
  instance.iconPrefab = &icon;
  const std::size_t objects = engine.objects().size();
  instance.Add(a);
  StepSeconds(1.0);
  EXPECT_EQ(engine.objects().size(), objects);
  EXPECT_EQ(Hold(), "a");
}

}  // namespace
}  // namespace sushi
