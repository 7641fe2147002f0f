#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/kinds/economy.h"
#include "content/level/layout.h"
#include "content/scenes/scene_registry.h"
#include "content/scenes/tutorial_content.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "screen_run.h"
#include "shipped_game.h"

namespace sushi {
namespace {

using testing::Picture;

bool IsGuideGold(glm::vec3 c) {
  return c.r > 0.75f && c.g > 0.5f && c.g < 0.9f && c.b < 0.3f;
}
bool IsGuidedPriceInk(glm::vec3 c) {
  return c.r < 0.35f && c.g < 0.3f && c.b < 0.3f;
}

// A new game of the shipped level: the tutorial's first step stands its guide arrow on the first
// payment field, and the player's guide at its feet points into the field's price.
class GuideArrowScreen : protected testing::ShippedGame, public testing::ScreenRun {
 protected:
  GuideArrowScreen() { StartGame(engine, "Game"); }

  glm::ivec2 OnScreen(glm::vec3 world, const Picture& picture) {
    const glm::vec3 p = Camera::Main(engine)->WorldToScreenPoint(
        world, {static_cast<float>(picture.width), static_cast<float>(picture.height)});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // A point of the player's guide, the flat arrow at its feet, most of the way from the middle
  // of its head to the point that leads toward the target.
  glm::vec3 NearTheGuidesPoint(glm::vec3 target) {
    const glm::mat4 world = Find("Arrow Tip")->transform().LocalToWorld();
    const glm::vec3 middle(world[3]);
    // A cone's ends lie half its height along its own up axis.
    const glm::vec3 a = glm::vec3(world * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f));
    const glm::vec3 b = glm::vec3(world * glm::vec4(0.0f, -0.5f, 0.0f, 1.0f));
    const glm::vec3 point = glm::distance(a, target) < glm::distance(b, target) ? a : b;
    return middle + (point - middle) * 0.6f;
  }
};

TEST_F(GuideArrowScreen, TheGuidesReadInFrontOfThePriceTheyPointInto) {
  // 3.5 s in: the camera's flight to the field is over and the arrow bobs over it.
  const Picture picture = Shoot(210);
  ASSERT_FALSE(picture.IsEmpty());
  GameObject* arrow = Find(kGuideArrowName);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->transform().localScale(), glm::vec3(0.0f)) << "step 0 shows its arrow";
  GameObject* field = Find(level.tutorial.steps[0].target);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(glm::distance(arrow->transform().position(), field->transform().position()), 0.0f);

  // The player stands just before the field: the guide at its feet points into the price patch.
  const glm::vec3 centre = field->transform().position();
  const glm::vec3 probe = NearTheGuidesPoint(centre);
  const glm::vec2 half =
      level.layout.Find(level.tutorial.steps[0].target)->Values<PaymentFieldValues>().field * 0.5f;
  ASSERT_LT(std::abs(probe.x - centre.x), half.x) << "the guide's point lies over the field";
  ASSERT_LT(std::abs(probe.z - centre.z), half.y) << "the guide's point lies over the field";
  const glm::ivec2 onScreen = OnScreen(probe, picture);
  EXPECT_GT(picture.CountNear(onScreen, 3, IsGuideGold), 40)
      << "the price covers the guide's point at " << onScreen.x << ", " << onScreen.y;
  // The big arrow over the field still shows, and so does the price's dark ink.
  const glm::ivec2 head = OnScreen(centre + glm::vec3(0.0f, 1.9f, 0.0f), picture);
  EXPECT_GT(picture.CountNear(head, 10, IsGuideGold), 80) << "the guide arrow";
  const glm::ivec2 price = OnScreen(centre, picture);
  EXPECT_GT(picture.CountNear(price, 30, IsGuidedPriceInk), 100) << "the price's digits";
}

}  // namespace
}  // namespace sushi
