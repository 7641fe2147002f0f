/*
 * Lays out canvases in a test engine and checks the vertices that UiDrawList makes from them:
 * position, colour, shape and fill, four vertices to a quad. Elements are built under a canvas
 * with Element and Image, and Collected turns the current tree into a fresh list. Screen canvases
 * end up in one vertex list and world canvases in another. The tests find a quad by its index
 * times four, so they depend on the drawing order as well as on the contents.
 */
#include <gtest/gtest.h>

#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render/font.h"
#include "render/ui_draw_list.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// A 1080 x 1920 reference canvas on a 540 x 960 window: half a window pixel per reference pixel.
class UiDrawListTest : public EngineTest {
 protected:
  // The window is 540 wide against a reference of 1080, which gives the scale of 0.5 that the
  // pixel values in the tests are worked out with.
  UiDrawListTest() {
    engine.input().SetScreenSize({540.0f, 960.0f});
    canvas = &engine.CreateObject("canvas").AddComponent<Canvas>();
  }

  // The font is loaded once for the whole suite and shared by its tests. The raw static pointer
  // takes over ownership from the loader's smart pointer, so TearDownTestSuite has to delete it.
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::Load(Font::kDefaultPath, error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  // Makes a child with a rectangle in reference pixels, so sizes and positions given here are
  // halved on the screen.
  UiRect& Element(const char* name, GameObject& parent, glm::vec2 position, glm::vec2 size) {
    auto& rect = engine.CreateObject(name, &parent).AddComponent<UiRect>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return rect;
  }
  // The rectangle is a fixed 200 x 100 at the default anchor, 100 x 50 in window pixels; tests
  // that use it care about colour, order or shape more than about place.
  UiImage& Image(const char* name, GameObject& parent, glm::vec4 color = glm::vec4(1.0f)) {
    UiImage& image = Element(name, parent, {0, 0}, {200, 100}).gameObject().AddComponent<UiImage>();
    image.color = color;
    return image;
  }

  // The list borrows the suite's font, which outlives every list made in a test.
  UiDrawList Collected() {
    UiDrawList list(font_);
    list.Collect(engine);
    return list;
  }

  static Font* font_;
  Canvas* canvas = nullptr;
};

Font* UiDrawListTest::font_ = nullptr;

TEST_F(UiDrawListTest, ImageCoversItsScreenRectangle) {
  UiImage& image = Image("panel", canvas->gameObject(), {0.2f, 0.4f, 0.6f, 1.0f});
  const UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 4u);
  const auto corners = image.gameObject().GetComponent<UiRect>()->ScreenCorners();
  ASSERT_TRUE(corners.has_value());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(list.screenVertices()[i].position.x, (*corners)[i].x, 1e-3f);
    EXPECT_NEAR(list.screenVertices()[i].position.y, (*corners)[i].y, 1e-3f);
    EXPECT_EQ(list.screenVertices()[i].color, image.color);
  }
  // 200 x 100 reference pixels at the window's centre.
  EXPECT_NEAR(list.screenVertices()[0].position.x, 270.0f - 50.0f, 1e-3f);
  EXPECT_NEAR(list.screenVertices()[0].position.y, 480.0f + 25.0f, 1e-3f);
  EXPECT_TRUE(list.worldVertices().empty());
}

TEST_F(UiDrawListTest, GroupAlphasMultiplyAndZeroHidesTheSubtree) {
  GameObject& panel = Element("panel", canvas->gameObject(), {0, 0}, {400, 400}).gameObject();
  panel.AddComponent<UiGroup>().setAlpha(0.5f);
  GameObject& inner = Element("inner", panel, {0, 0}, {300, 300}).gameObject();
  UiGroup& innerGroup = inner.AddComponent<UiGroup>();
  innerGroup.setAlpha(0.5f);
  Image("icon", inner, {1, 1, 1, 0.8f});
  UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 4u);
  // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(list.screenVertices()[0].color.a, 0.2f);

  innerGroup.setAlpha(0.0f);
  EXPECT_TRUE(Collected().screenVertices().empty());
  innerGroup.setEnabled(false);  // a disabled group has no effect
  // With the inner group disabled only the outer one counts, 0.8 * 0.5 = 0.4, even though the
  // inner alpha is still 0.
  EXPECT_FLOAT_EQ(Collected().screenVertices()[0].color.a, 0.4f);
}

TEST_F(UiDrawListTest, DrawsParentsFirstLaterSiblingsOnTopAndHigherCanvasesLast) {
  Canvas& overlay = engine.CreateObject("fade").AddComponent<Canvas>();
  overlay.sortingOrder = 10;
  // This image is made before the others but has to come last, so the order must follow from the
  // canvas's sortingOrder and not from creation.
  Image("fade", overlay.gameObject(), {0, 0, 0, 1});
  UiImage& back = Image("back", canvas->gameObject(), {1, 0, 0, 1});
  Image("child", back.gameObject(), {0, 1, 0, 1});
  Image("front", canvas->gameObject(), {0, 0, 1, 1});
  engine.CreateObject("inactive", &canvas->gameObject()).SetActive(false);
  const UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 16u);
  const glm::vec4 order[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  // Reading each fourth vertex gives one colour per quad: back, its child, the later sibling, and
  // then the higher canvas.
  for (std::size_t q = 0; q < 4; ++q) EXPECT_EQ(list.screenVertices()[q * 4].color, order[q]);
}

TEST_F(UiDrawListTest, IconIdsNameShapesAndUnknownOnesShowAsSquares) {
  EXPECT_EQ(UiDrawList::ShapeOf("fish"), UiShape::Fish);
  EXPECT_EQ(UiDrawList::ShapeOf("sushi"), UiShape::Sushi);
  EXPECT_EQ(UiDrawList::ShapeOf("coin"), UiShape::Coin);
  EXPECT_EQ(UiDrawList::ShapeOf(""), std::nullopt);
  // Ids are matched with their case, so a capital letter is enough to make an id unknown.
  EXPECT_EQ(UiDrawList::ShapeOf("Fish"), std::nullopt);
  Image("plain", canvas->gameObject());
  UiImage& fish = Image("fish", canvas->gameObject());
  fish.icon = "fish";
  UiImage& odd = Image("odd", canvas->gameObject());
  odd.icon = "no such shape";
  const UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 12u);
  // The quads start at vertices 0, 4 and 8 in the order the images were made. The shape is kept as
  // a float in the vertex, hence the casts.
  EXPECT_EQ(list.screenVertices()[0].shape, static_cast<float>(UiShape::Rect));
  EXPECT_EQ(list.screenVertices()[4].shape, static_cast<float>(UiShape::Fish));
  EXPECT_EQ(list.screenVertices()[8].shape, static_cast<float>(UiShape::Square));
}

TEST_F(UiDrawListTest, EmptyFillShowsNothingAndFillsTravelToTheShader) {
  UiImage& bar = Image("bar", canvas->gameObject());
  bar.fillMethod = UiImage::FillMethod::Radial;
  bar.isFillReversed = true;
  bar.setFillAmount(0.25f);
  UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 4u);
  // The fill settings travel in four floats on the vertex, with the amount of 0.25 unchanged in
  // the second.
  EXPECT_EQ(list.screenVertices()[0].fill, glm::vec4(3.0f, 0.25f, 1.0f, 0.0f));
  // An amount of 0 must leave out the quad altogether, not send one that the shader then draws
  // empty.
  bar.setFillAmount(0.0f);
  EXPECT_TRUE(Collected().screenVertices().empty());
}

TEST_F(UiDrawListTest, TextSitsInsideItsRectangleAsAligned) {
  UiRect& rect = Element("label", canvas->gameObject(), {0, 0}, {800, 200});
  UiText& text = rect.gameObject().AddComponent<UiText>();
  text.text = "Earn $25";
  text.fontSize = 80.0f;
  const UiRect::Rect screen = rect.ScreenRect();
  for (auto align : {UiText::HorizontalAlign::Left, UiText::HorizontalAlign::Center,
                     UiText::HorizontalAlign::Right}) {
    text.horizontalAlign = align;
    const UiDrawList list = Collected();
    // Eight characters but seven quads: the space has no glyph to draw.
    ASSERT_EQ(list.screenVertices().size(), 7u * 4u);
    // The limits start far outside the window, the wrong way round, so the first vertex sets them
    // both.
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const UiVertex& v : list.screenVertices()) {
      low = glm::min(low, glm::vec2(v.position));
      high = glm::max(high, glm::vec2(v.position));
      EXPECT_EQ(v.shape, static_cast<float>(UiShape::Glyph));
    }
    const float margin = 8.0f;  // the distance field's border around each glyph
    // The rectangle is 400 x 100 window pixels and the text far narrower. The margin is allowed
    // only sideways, where an aligned line touches the edge; up and down there is room to spare.
    EXPECT_GE(low.x, screen.min.x - margin);
    EXPECT_LE(high.x, screen.max.x + margin);
    EXPECT_GE(low.y, screen.min.y);
    EXPECT_LE(high.y, screen.max.y);
    const float middle = (low.x + high.x) / 2;
    if (align == UiText::HorizontalAlign::Left) {
      EXPECT_LT(middle, screen.center().x - 50);
    } else if (align == UiText::HorizontalAlign::Center) {
      EXPECT_NEAR(middle, screen.center().x, 5);
    } else {
      EXPECT_GT(middle, screen.center().x + 50);
    }
  }
}

TEST_F(UiDrawListTest, FloatingJoystickShowsOnlyWhileHeld) {
  Joystick& stick =
      Element("stick", canvas->gameObject(), {0, 0}, {0, 0}).gameObject().AddComponent<Joystick>();
  // The stick has not been touched yet, so it must add no quads.
  EXPECT_TRUE(Collected().screenVertices().empty());
  stick.PointerDown(0, {100, 700});
  stick.PointerMove(0, {400, 700});  // past the handle range: the knob stops at its rim
  const UiDrawList list = Collected();
  ASSERT_EQ(list.screenVertices().size(), 12u);  // base, rim, knob
  // Corners 0 and 2 of a quad lie opposite each other, so their average is its centre.
  const auto centre = [&](std::size_t quad) {
    const auto& v = list.screenVertices();
    return (glm::vec2(v[quad * 4].position) + glm::vec2(v[quad * 4 + 2].position)) / 2.0f;
  };
  EXPECT_EQ(centre(0), glm::vec2(100, 700));
  EXPECT_EQ(centre(2), stick.knobPosition());
  // The pointer has moved 300 pixels to the right, but the knob may go no further from the base
  // than the handle range.
  EXPECT_NEAR(centre(2).x - 100.0f, stick.handleRangeOnScreen(), 1e-3f);
  stick.PointerUp(0);
  EXPECT_TRUE(Collected().screenVertices().empty());
}

TEST_F(UiDrawListTest, WorldCanvasGoesToTheWorldList) {
  GameObject& field = engine.CreateObject("field");
  field.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
  // An image without an offset sits at the field's origin, so its vertices must carry the field's
  // z of 3 in world units and not window pixels.
  field.transform().setPosition({2, 0.05f, 3});
  Image("price tag", field);
  const UiDrawList list = Collected();
  EXPECT_TRUE(list.screenVertices().empty());
  ASSERT_EQ(list.worldVertices().size(), 4u);
  EXPECT_NEAR(list.worldVertices()[0].position.z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace sushi
