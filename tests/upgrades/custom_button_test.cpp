/*
 * Checks the card's press and purchase animations by stepping frames and reading the transform.
 * Pointer events drive the sink and release directly, while the bounce is reached through a real
 * purchase, so it depends on the balance and on the panel being open.
 */
#include "upgrades/custom_button.h"

#include <gtest/gtest.h>

#include <cmath>

#include "upgrades/upgrades_scene.h"

namespace sushi {
namespace {

using testing::UpgradesScene;

class CardPress : public UpgradesScene {
 protected:
  glm::vec3 Scale() const { return speed->transform().localScale(); }
  // Euler angles read back here as 0 to 360, so a tilt of -10 degrees appears as 350.
  float Tilt() const { return speed->transform().localEulerAngles().z; }
};

TEST_F(CardPress, SinksWhilePressedAndComesBackWhenLetGo) {
  Launch();
  speed->button()->onPointerDown.Invoke();
  StepFrames(3);  // 0.05 s
  EXPECT_FLOAT_EQ(Scale().x, 0.9f);
  EXPECT_FLOAT_EQ(Scale().y, 0.9f);
  speed->button()->onPointerUp.Invoke();
  StepFrames(3);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
}

TEST_F(CardPress, APurchaseBouncesAndTiltsTheCardAndARefusalDoesNot) {
  Launch();
  balance->money = 0;
  Open();
  ASSERT_TRUE(Press("UpgradeSpeed"));
  StepFrames(6);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f) << "too little money: no bounce";
  EXPECT_FLOAT_EQ(Tilt(), 0.0f);

  // The panel is not reopened, so this also shows that the balance is read at the press.
  balance->money = 500;
  ASSERT_TRUE(Press("UpgradeSpeed"));
  StepFrames(6);  // 0.1 s: squeezed and tilted
  EXPECT_NEAR(Scale().x, 0.9f, 1e-5f);
  EXPECT_NEAR(Tilt(), 350.0f, 1e-3f);
  StepFrames(9);  // 0.25 s: back
  EXPECT_NEAR(Scale().x, 1.0f, 1e-5f);
  // Adding 180, wrapping and subtracting 180 maps 359.9999 to -0.0001, so a rest angle just below
  // a full turn still counts as zero.
  EXPECT_NEAR(std::fmod(Tilt() + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);

  // A second bounce cuts the first short and still ends at rest.
  Press("UpgradeSpeed");
  StepFrames(3);
  Press("UpgradeSpeed");
  StepSeconds(0.3);
  EXPECT_NEAR(Scale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(std::fmod(Tilt() + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sushi
