/*
 * Checks the rectangle an image reports as filled, and how its alpha relates to its colour.
 * FilledRect is a plain calculation on the rectangle passed in, so the fill tests need no canvas
 * and run no frames. The fade test steps the engine once to let the tween act.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_image.h"
#include "support/engine_fixture.h"

// Images: the fill fraction and which part of the rectangle it shows; the alpha fades drive.

namespace sushi {
namespace {

class UiImageTest : public testing::EngineTest {
 protected:
  UiImage& image = engine.CreateObject("bar").AddComponent<UiImage>();
};

TEST_F(UiImageTest, FillShowsThePartOfTheRectangleFromItsOrigin) {
  struct Case {
    std::string name;
    UiImage::FillMethod method;
    bool isReversed;
    UiRect::Rect shown;
  };
  // A 200 × 100 rectangle around its centre, filled to a quarter.
  const UiRect::Rect full{{-100, -50}, {100, 50}};
  const Case cases[] = {
      {"horizontal", UiImage::FillMethod::Horizontal, false, {{-100, -50}, {-50, 50}}},
      {"horizontal from the right", UiImage::FillMethod::Horizontal, true, {{50, -50}, {100, 50}}},
      {"vertical", UiImage::FillMethod::Vertical, false, {{-100, -50}, {100, -25}}},
      {"vertical from the top", UiImage::FillMethod::Vertical, true, {{-100, 25}, {100, 50}}},
      {"radial (a sweep, drawn by angle)", UiImage::FillMethod::Radial, false, full},
      {"none", UiImage::FillMethod::None, false, full},
  };
  // The fraction holds for all the cases: a quarter of the width of 200 is 50, so x runs from -100
  // to -50, or from 50 to 100 when reversed.
  image.setFillAmount(0.25f);
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.isFillReversed = c.isReversed;
    EXPECT_EQ(image.FilledRect(full), c.shown) << c.name;
  }
}

TEST_F(UiImageTest, FillFractionStaysWithinZeroAndOne) {
  image.fillMethod = UiImage::FillMethod::Horizontal;
  // 40 / 30 is about 1.33 and must be cut to 1.
  image.setFillAmount(40.0f / 30.0f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  image.setFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
  EXPECT_TRUE(image.FilledRect({{0, 0}, {10, 10}}).IsEmpty());
}

TEST_F(UiImageTest, ItsAlphaIsTheColoursAlpha) {
  image.color = {0.2f, 0.4f, 0.6f, 1.0f};
  // A fade of zero length reaches its end value in the next step.
  engine.tweens().Fade(image, 0.0f, 0.0f);
  engine.Step();
  // Only the fourth component may change; the fade must leave red, green and blue alone.
  EXPECT_EQ(image.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
  image.setAlpha(2.0f);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
}

}  // namespace
}  // namespace sushi
