#include "content/player_content.h"

#include <gtest/gtest.h>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "actors/player_upgrader.h"
#include "platform/animator.h"
#include "platform/nav_agent.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

PlayerData Data() {
  PlayerData data;
  data.capacity = 8;
  data.ropeHeight = 6.0f;
  data.agent.radius = 0.35f;
  data.costumes = {{0, {ModelPart{}}}, {2, {ModelPart{}, ModelPart{}}}};
  data.uniform = {ModelPart{}, ModelPart{}};
  return data;
}

TEST(PlayerContent, ControllerCarriesTheNamesTheGameUses) {
  const PlayerContent content(Data());
  const AnimatorController& controller = *content.controller;
  EXPECT_TRUE(controller.Problems().empty());
  EXPECT_GE(controller.FindFlag("Movement"), 0);
  EXPECT_GE(controller.FindFlag("Carry"), 0);
  EXPECT_GE(controller.FindTrigger("Water Jump"), 0);
  ASSERT_GE(controller.layers.size(), 2u);
  EXPECT_GE(controller.FindState(1, "Jump"), 0);
  EXPECT_GE(controller.FindState(1, "Go Up"), 0);
  EXPECT_LT(controller.FindState(0, "Jump"), 0) << "jumps play above the base layer";
}

class PlayerTemplate : public EngineTest {};

TEST_F(PlayerTemplate, ComesWiredWithItsCompanions) {
  const PlayerContent content(Data());
  GameObject& root = engine.Instantiate(content.playerTemplate);
  const Player& player = *root.GetComponent<Player>();
  EXPECT_EQ(player.capacity, 8);
  EXPECT_EQ(player.agent.get(), root.GetComponent<NavAgent>());
  EXPECT_EQ(player.agent->radius, 0.35f);
  EXPECT_EQ(player.movement->unit.get(), &player) << "handed on creation";
  EXPECT_EQ(player.animator.get(), root.GetComponent<Animator>());
  ASSERT_TRUE(player.pivot);
  ASSERT_TRUE(player.backpack);
  EXPECT_TRUE(player.backpack->mesh);
  EXPECT_EQ(player.backpack->fishPreferences.figure, &content.backpackFishTemplate);
  EXPECT_EQ(player.waterSplash, &content.splashTemplate);
  EXPECT_EQ(player.uniform.size(), 2u);
  ASSERT_TRUE(player.rope);
  EXPECT_EQ(player.defRopeHeight, 6.0f);
  EXPECT_EQ(root.GetComponent<PlayerUpgrader>()->playerCostume.size(), 2u);
  EXPECT_FALSE(player.land) << "the scene says where it stands";
}

TEST_F(PlayerTemplate, SplashClearsItselfAway) {
  const PlayerContent content(Data());
  const std::size_t before = engine.objects().size();
  engine.Instantiate(content.splashTemplate, {1, -0.2f, 1}, glm::quat(1, 0, 0, 0));
  StepSeconds(0.3);
  EXPECT_GT(engine.objects().size(), before);
  StepSeconds(0.5);
  EXPECT_EQ(engine.objects().size(), before);
}

}  // namespace
}  // namespace sushi
