/*
 * Asks UiGroup::EffectAt for the combined effect at different depths of one chain: panel holds
 * plain, plain holds card, card holds label. Groups sit on panel and card, so card and label feel
 * both while plain feels the panel's alone. The last test also steps the engine, because a tween
 * changes the alpha over time.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_group.h"
#include "support/engine_fixture.h"

// Nested UI groups: alphas multiply, the input flags hold only where every group agrees.

namespace sushi {
namespace {

class UiGroupTest : public testing::EngineTest {
 protected:
  // Members initialise in this order, so each parent exists before the child that names it.
  GameObject& panel = engine.CreateObject("panel");
  GameObject& plain = engine.CreateObject("plain", &panel);
  GameObject& card = engine.CreateObject("card", &plain);
  GameObject& label = engine.CreateObject("label", &card);
  UiGroup& panelGroup = panel.AddComponent<UiGroup>();
  UiGroup& cardGroup = card.AddComponent<UiGroup>();
};

TEST_F(UiGroupTest, NestedGroupsMultiplyTheirAlphas) {
  panelGroup.setAlpha(0.5f);
  cardGroup.setAlpha(0.4f);
  EXPECT_FLOAT_EQ(UiGroup::EffectAt(label).alpha, 0.2f);
  EXPECT_FLOAT_EQ(UiGroup::EffectAt(card).alpha, 0.2f);
  EXPECT_FLOAT_EQ(UiGroup::EffectAt(plain).alpha, 0.5f);
  // Two groups on one object count both.
  card.AddComponent<UiGroup>().setAlpha(0.5f);
  EXPECT_FLOAT_EQ(UiGroup::EffectAt(label).alpha, 0.1f);
}

TEST_F(UiGroupTest, InputFlagsHoldOnlyWhereEveryGroupAboveAgrees) {
  panelGroup.isInteractable = false;
  cardGroup.blocksInput = false;
  const UiGroup::Effect atLabel = UiGroup::EffectAt(label);
  EXPECT_FALSE(atLabel.isInteractable);
  EXPECT_FALSE(atLabel.blocksInput);
  const UiGroup::Effect atPlain = UiGroup::EffectAt(plain);
  EXPECT_FALSE(atPlain.isInteractable);
  EXPECT_TRUE(atPlain.blocksInput);
}

TEST_F(UiGroupTest, ADisabledGroupHasNoEffect) {
  panelGroup.setAlpha(0.0f);
  panelGroup.isInteractable = false;
  // The alpha of 0 and the false flag stay set, so disabling alone must bring back 1 and true.
  panelGroup.setEnabled(false);
  const UiGroup::Effect effect = UiGroup::EffectAt(label);
  EXPECT_FLOAT_EQ(effect.alpha, 1.0f);
  EXPECT_TRUE(effect.isInteractable);
}

TEST_F(UiGroupTest, AFadeTweenDrivesTheAlphaWithinRange) {
  panelGroup.setAlpha(1.5f);
  EXPECT_FLOAT_EQ(panelGroup.alpha(), 1.0f);
  engine.tweens().Fade(panelGroup, 0.0f, 0.5f).SetEase(Ease::Linear);
  // The fade runs from the clamped 1 over 0.5 s, 30 frames at 60 a second: 15 frames leave half,
  // and 16 more end one frame past it.
  StepFrames(15);
  EXPECT_NEAR(UiGroup::EffectAt(label).alpha, 0.5f, 1e-3f);
  StepFrames(16);
  EXPECT_FLOAT_EQ(UiGroup::EffectAt(label).alpha, 0.0f);
}

}  // namespace
}  // namespace sushi
