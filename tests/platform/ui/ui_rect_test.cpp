/*
 * Places elements under a canvas and compares their window rectangles with values worked out by
 * hand. Element applies a RectLayout through the setters, and ExpectRect checks the four edges.
 * None of the tests steps the engine, so a rectangle has to be up to date as soon as a setter, on
 * the element or its parent, returns. Layout values count y upwards while the expected rectangles
 * count it downwards from the window's top.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

// Layout of UI rectangles through anchors, pivots, sizes, positions and parents. The screen is
// the reference resolution (1080 × 1920, scale 1), so window pixels are reference pixels with y
// turned downwards.

namespace sushi {
namespace {

// The defaults describe a 100 × 100 element centred in its parent. Many layouts below are filled
// by position, so reordering the fields would silently change them.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  // Passed on as the size delta, which is added to the span between the anchors. It equals the
  // element's size only where the anchors coincide; -40 on a stretched axis means 40 less than the
  // parent.
  glm::vec2 size{100.0f};
};

class UiRectTest : public testing::EngineTest {
 protected:
  UiRect& Element(const std::string& name, GameObject& parent, const RectLayout& layout) {
    UiRect& rect = engine.CreateObject(name, &parent).AddComponent<UiRect>();
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.setPivot(layout.pivot);
    rect.setSizeDelta(layout.size);
    rect.setAnchoredPosition(layout.position);
    return rect;
  }

  // Can use engine here because the base fixture is constructed before this member.
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
};

void ExpectRect(const UiRect::Rect& actual, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}

// The size is the anchor span plus the delta, and the pivot sits at the anchored position from the
// anchors. The left column is 1920 - 200 = 1720 high and stands on the bottom edge, so in window
// pixels it runs from 1920 - 1720 = 200 to 1920.
TEST_F(UiRectTest, AnchorsPivotPositionAndSizePlaceTheElementInItsParent) {
  struct Case {
    std::string name;
    RectLayout layout;
    glm::vec2 min;
    glm::vec2 max;
  };
  const Case cases[] = {
      {"centred by default", {}, {490, 910}, {590, 1010}},
      {"bottom-left corner",
       {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
       {10, 1850},
       {110, 1900}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 20}, {1070, 70}},
      {"stretched with an inset",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {20, 20},
       {1060, 1900}},
      {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200}}, {0, 1720}, {1080, 1920}},
      {"hanging from a top-left pivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
       {540, 960},
       {640, 1060}},
      {"left column standing on its pivot",
       {{0, 0}, {0, 1}, {0, 0}, {10, 0}, {100, -200}},
       {10, 200},
       {110, 1920}},
  };
  for (const Case& c : cases) {
    const UiRect& rect = Element(c.name, canvas.gameObject(), c.layout);
    ExpectRect(rect.ScreenRect(), c.min, c.max, c.name);
    // Compared exactly, unlike the edges: laying out the element must not disturb the position it
    // was given.
    EXPECT_EQ(rect.anchoredPosition(), c.layout.position) << c.name;
  }
}

TEST_F(UiRectTest, ChildrenAreLaidOutInTheirParentThroughItsScale) {
  UiRect& panel = Element("panel", canvas.gameObject(), {.size = {400, 400}});
  panel.transform().setLocalScale(glm::vec3(2.0f, 2.0f, 1.0f));
  const UiRect& badge =
      Element("badge", panel.gameObject(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
  const UiRect& fill =
      Element("fill", panel.gameObject(), {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

  // 400 units at scale 2 make 800 pixels around the centre (540, 960), hence 140 to 940 across and
  // 560 to 1360 down.
  ExpectRect(panel.ScreenRect(), {140, 560}, {940, 1360}, "panel");
  // In the panel's top-right corner, twice as large as its size.
  ExpectRect(badge.ScreenRect(), {840, 560}, {940, 660}, "badge");
  // The panel's lower half.
  ExpectRect(fill.ScreenRect(), {140, 960}, {940, 1360}, "fill");
  // size() is in the element's own units, before the panel's scale: 400 × 200 here, though it
  // covers 800 × 400 pixels.
  EXPECT_EQ(fill.size(), glm::vec2(400, 200));
}

TEST_F(UiRectTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentChangesShape) {
  UiRect& panel = Element("panel", canvas.gameObject(), {.size = {400, 400}});
  UiRect& badge =
      Element("badge", panel.gameObject(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  UiRect& strip =
      Element("strip", panel.gameObject(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 40}});
  const UiRect& dot = Element("dot", strip.gameObject(), {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {8, 8}});

  // The panel now covers (240, 860) to (840, 1060). The badge keeps 10 in from the top-right
  // corner, so its right edge is at 830 and its top at 870; the strip becomes 600 - 20 = 580 wide.
  panel.setSizeDelta({600, 200});
  EXPECT_EQ(badge.anchoredPosition(), glm::vec2(-10, -10));
  ExpectRect(badge.ScreenRect(), {780, 870}, {830, 920}, "badge in the new top-right corner");
  ExpectRect(strip.ScreenRect(), {250, 1015}, {830, 1055}, "strip along the new bottom");
  // A grandchild follows its parent's change of size too.
  ExpectRect(dot.ScreenRect(), {822, 1047}, {830, 1055}, "dot at the strip's right end");

  // A new pivot moves the panel about its anchored position; the children go with it.
  panel.setPivot({0, 0});
  // The pivot stays on the canvas centre (540, 960), and the panel now extends right and up from
  // it.
  EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0, 0));
  ExpectRect(panel.ScreenRect(), {540, 760}, {1140, 960}, "panel hanging up from its pivot");
  ExpectRect(badge.ScreenRect(), {1080, 770}, {1130, 820}, "badge in the moved corner");
}

TEST_F(UiRectTest, NewAnchorsKeepTheAnchoredPosition) {
  UiRect& tag = Element("tag", canvas.gameObject(), {.position = {10, 20}, .size = {100, 100}});
  tag.SetAnchors({1, 1}, {1, 1});
  EXPECT_EQ(tag.anchoredPosition(), glm::vec2(10, 20));
  // The centre lands 10 right of and 20 above the window's corner, at (1090, -20). The rectangle
  // is not clipped to the window, so its top is negative.
  ExpectRect(tag.ScreenRect(), {1040, -70}, {1140, 30}, "about the top-right corner");
}

TEST_F(UiRectTest, MovingTheTransformMovesTheAnchoredPosition) {
  UiRect& icon =
      Element("icon", canvas.gameObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
  // World positions on a screen canvas are window pixels.
  icon.transform().setPosition(glm::vec3(100, 1800, 0));
  ExpectRect(icon.ScreenRect(), {80, 1780}, {120, 1820}, "icon around the point");
  EXPECT_NEAR(icon.anchoredPosition().x, 100, 1e-3f);
  // Measured up from the bottom-left anchor: 1920 - 1800 = 120.
  EXPECT_NEAR(icon.anchoredPosition().y, 120, 1e-3f);
}

TEST_F(UiRectTest, AnElementScaledToNothingIsNotOnTheScreen) {
  UiRect& guide = Element("guide", canvas.gameObject(), {});
  guide.transform().setLocalScale(glm::vec3(0.0f));
  EXPECT_TRUE(guide.ScreenRect().IsEmpty());
  // Tests the very point the element has shrunk to, which an empty rectangle must not contain
  // either.
  EXPECT_FALSE(guide.ScreenRect().Contains({540, 960}));
}

TEST_F(UiRectTest, AnElementUnderNoCanvasIsNotOnTheScreen) {
  UiRect& loose = engine.CreateObject("loose").AddComponent<UiRect>();
  EXPECT_EQ(loose.canvas(), nullptr);
  EXPECT_TRUE(loose.ScreenRect().IsEmpty());
  // Without a canvas the corners come back as an empty optional, so callers have to check before
  // reading them.
  EXPECT_FALSE(loose.ScreenCorners().has_value());
}

}  // namespace
}  // namespace sushi
