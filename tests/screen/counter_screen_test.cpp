#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/player.h"
#include "content/game_content.h"
#include "content/level_data.h"
#include "content/scene_registry.h"
#include "logistics/stack.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "restaurant/customer.h"
#include "restaurant/service.h"
#include "screen_run.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

using testing::Picture;

// Long enough for the first customers to walk in from the spawn line and sit down.
constexpr int kCustomersIn = 540;

struct ShippedGame {
  LevelData level;
  std::unique_ptr<GameContent> content;
  MemoryStore store;
};

// The shipped restaurant in a real window: the player at the counter's stack with nigiri on it,
// the customers walking in, sitting down and eating.
class CounterScreen : protected ShippedGame, public testing::ScreenRun {
 protected:
  CounterScreen() {
    std::string error;
    EXPECT_TRUE(LoadLevelData(DefaultLevelPath(SUSHI_EXE), level, error)) << error;
    content = std::make_unique<GameContent>(level);
    store.SetFloat(Player::kPositionX, -1.0f);
    store.SetFloat(Player::kPositionY, 0.0f);
    store.SetFloat(Player::kPositionZ, 4.2f);
    // A player past the tutorial: no hint box over the counter.
    for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
      store.SetInt(MoneyGoal::GoalKey(step), 1);
    }
    engine.SetStore(&store);
    RegisterScenes(engine, *content);
    engine.log().SetEchoToStderr(false);
    engine.scenes().Load("Game");
    engine.Step();  // builds the scene and runs its first frame
    const ProductObject* nigiri = level.FindProduct("salmon_nigiri");
    Stack& stack = *Find("Counter Sushi")->GetComponent<Stack>();
    for (int i = 0; i < 9; ++i) stack.Add(nigiri, false);
  }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, glm::vec2(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
};

TEST_F(CounterScreen, CustomersSitAtTheCounterInTheirShirts) {
  const Picture picture = Shoot(kCustomersIn);
  ASSERT_FALSE(picture.IsEmpty());

  const Service& counter = *Find("Counter")->GetComponent<Service>();
  std::vector<const Customer*> seated;
  for (const Service::Place& place : counter.places) {
    if (const Customer* customer = place.customer.get()) seated.push_back(customer);
  }
  ASSERT_FALSE(seated.empty()) << "customers at the counter";
  // Each seated customer's shirt shows above the counter's top, in one of the figure's colours
  // (lit or in shade: the hue is what is compared).
  const auto isShirt = [this](glm::vec3 c) {
    const float length = glm::length(c);
    if (length < 0.2f) return false;
    for (const glm::vec4& shirt : level.customers.figure.bodyColors) {
      if (glm::length(c / length - glm::normalize(glm::vec3(shirt))) < 0.06f) return true;
    }
    return false;
  };
  for (const Customer* customer : seated) {
    const glm::ivec2 body =
        OnScreen(customer->transform().position() + glm::vec3(0, 1.0f, 0), picture);
    EXPECT_GT(picture.CountNear(body, 20, isShirt), 40)
        << "a shirt at " << body.x << ", " << body.y;
  }
}

}  // namespace
}  // namespace sushi
