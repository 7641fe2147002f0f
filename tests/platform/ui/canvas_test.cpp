#include <gtest/gtest.h>

#include <string>

#include "platform/camera/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

// Screen canvases scale the reference layout to the window; world canvases lie in the scene and
// reach the screen through the main camera.

namespace sushi {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

// A button-sized element 40 reference pixels in from the bottom-right corner.
UiRect& CornerElement(Engine& engine, Canvas& canvas) {
  UiRect& rect = engine.CreateObject("corner", &canvas.gameObject()).AddComponent<UiRect>();
  rect.SetAnchors({1, 0}, {1, 0});
  rect.setPivot({1, 0});
  rect.setSizeDelta({200, 100});
  rect.setAnchoredPosition({-40, 40});
  return rect;
}

TEST(Canvas, ScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    std::string name;
    glm::vec2 screen;
    Canvas::ScaleMode mode;
    float scale;
    UiRect::Rect corner;
  };
  const Case cases[] = {
      // A phone at half the reference: everything at half size.
      {"half-size phone", {540, 960}, Canvas::ScaleMode::FitInside, 0.5f, {{420, 890}, {520, 940}}},
      // A tall phone matches its width; the extra height goes to the anchors.
      {"tall phone", {1080, 2400}, Canvas::ScaleMode::FitInside, 1.0f, {{840, 2260}, {1040, 2360}}},
      // A landscape window matches its height; the corner stays in the window's corner.
      {"landscape window",
       {1920, 1080},
       Canvas::ScaleMode::FitInside,
       0.5625f,
       {{1785, 1001.25f}, {1897.5f, 1057.5f}}},
      {"landscape window matching the width",
       {1920, 1080},
       Canvas::ScaleMode::MatchWidth,
       1920.0f / 1080.0f,
       {{1493.33f, 831.11f}, {1848.89f, 1008.89f}}},
      {"half-size phone matching the height",
       {540, 960},
       Canvas::ScaleMode::MatchHeight,
       0.5f,
       {{420, 890}, {520, 940}}},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.input().SetScreenSize(c.screen);
    Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
    canvas.scaleMode = c.mode;
    canvas.Refresh();
    const UiRect& corner = CornerElement(engine, canvas);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.name;
    ExpectNear(canvas.size(), c.screen / c.scale, c.name + ": canvas size");
    ExpectNear(canvas.ScreenRect().min, {0, 0}, c.name + ": canvas covers the window");
    ExpectNear(canvas.ScreenRect().max, c.screen, c.name + ": canvas covers the window");
    ExpectNear(corner.ScreenRect().min, c.corner.min, c.name);
    ExpectNear(corner.ScreenRect().max, c.corner.max, c.name);
  }
}

TEST(Canvas, FollowsTheWindowWhenItIsResized) {
  Engine engine;
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  const UiRect& corner = CornerElement(engine, canvas);
  engine.Step();
  ExpectNear(corner.ScreenRect().max, {1040, 1880}, "at the reference size");

  engine.input().SetScreenSize({540, 960});
  engine.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  ExpectNear(corner.ScreenRect().min, {420, 890}, "after the resize");
  ExpectNear(corner.ScreenRect().max, {520, 940}, "after the resize");
  EXPECT_EQ(corner.anchoredPosition(), glm::vec2(-40, 40));
}

TEST(Canvas, AnEmptyWindowKeepsTheLastFit) {
  Engine engine;
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  engine.input().SetScreenSize({0, 0});
  engine.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  ExpectNear(canvas.size(), {1080, 1920}, "canvas size");
}

// A camera 10 units up and 10 back, looking down at the origin.
Camera& LookDownCamera(Engine& engine) {
  GameObject& object = engine.CreateObject("camera");
  object.transform().setPosition({0, 10, -10});
  object.transform().LookAt({0, 0, 0});
  return object.AddComponent<Camera>();
}

TEST(Canvas, WorldPositionsOnAScreenCanvasAreWindowPixels) {
  Engine engine;
  engine.input().SetScreenSize({540, 960});
  const Camera& camera = LookDownCamera(engine);
  Canvas& canvas = engine.CreateObject("canvas").AddComponent<Canvas>();
  UiRect& counter = CornerElement(engine, canvas);
  UiRect& icon = engine.CreateObject("icon", &canvas.gameObject()).AddComponent<UiRect>();
  icon.setSizeDelta({60, 60});

  // Put where a world point shows, then flown to a point of the UI.
  const glm::vec3 seen = camera.WorldToScreenPoint({1, 0, 2}, engine.input().screenSize());
  icon.transform().setPosition(seen);
  ExpectNear(icon.ScreenRect().center(), glm::vec2(seen), "on the projected point");
  engine.tweens().Move(icon.gameObject(), counter.transform().position(), 0.3f);
  for (int i = 0; i < 20; ++i) engine.Step();
  // The counter's pivot is its bottom-right corner: 100 × 50 window pixels at this scale.
  ExpectNear(icon.ScreenRect().center(), counter.ScreenRect().center() + glm::vec2(50, 25),
             "on the counter's pivot");
}

TEST(Canvas, AWorldCanvasLabelIsProjectedOntoTheScreenByTheMainCamera) {
  Engine engine;
  const Camera& camera = LookDownCamera(engine);
  // A 2 × 1 label lying flat on the floor, its top edge away from the camera.
  GameObject& field = engine.CreateObject("field");
  field.transform().setPosition({0, 0, 5});
  field.transform().setEulerAngles({90, 0, 0});
  Canvas& label = field.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
  label.setSizeDelta({2, 1});
  UiRect& text = engine.CreateObject("text", &field).AddComponent<UiRect>();
  text.SetAnchors({0, 0}, {1, 1});
  text.setSizeDelta({0, 0});

  const glm::vec2 screen = engine.input().screenSize();
  const auto project = [&](glm::vec3 p) { return glm::vec2(camera.WorldToScreenPoint(p, screen)); };
  const std::optional<std::array<glm::vec2, 4>> corners = text.ScreenCorners();
  ASSERT_TRUE(corners.has_value());
  ExpectNear((*corners)[0], project({-1, 0, 4.5f}), "bottom-left");
  ExpectNear((*corners)[1], project({-1, 0, 5.5f}), "top-left");
  ExpectNear((*corners)[2], project({1, 0, 5.5f}), "top-right");
  ExpectNear((*corners)[3], project({1, 0, 4.5f}), "bottom-right");
  // Read from the camera the label is upright: its top is higher on the screen.
  EXPECT_LT((*corners)[1].y, (*corners)[0].y);
  EXPECT_LT((*corners)[0].x, (*corners)[3].x);
  const UiRect::Rect bounds = text.ScreenRect();
  // The near edge is the wider one on the screen.
  ExpectNear(bounds.min, glm::vec2(project({-1, 0, 4.5f}).x, project({0, 0, 5.5f}).y), "bounds");
  ExpectNear(bounds.max, glm::vec2(project({1, 0, 4.5f}).x, project({0, 0, 4.5f}).y), "bounds");
}

TEST(Canvas, AWorldCanvasLabelIsOffTheScreenWithoutACameraOrBehindIt) {
  Engine engine;
  GameObject& field = engine.CreateObject("field");
  Canvas& label = field.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
  label.setSizeDelta({2, 1});
  EXPECT_TRUE(label.ScreenRect().IsEmpty());

  LookDownCamera(engine);
  field.transform().setPosition({0, 0, 5});
  EXPECT_FALSE(label.ScreenRect().IsEmpty());
  field.transform().setPosition({0, 10, -20});
  EXPECT_TRUE(label.ScreenRect().IsEmpty());
  // Reaching past the camera's plane: half of it behind.
  field.transform().setPosition({0, 10, -10});
  field.transform().setEulerAngles({0, 90, 0});
  EXPECT_TRUE(label.ScreenRect().IsEmpty());
}

TEST(Canvas, ScreenCanvasesDrawBySortingOrderThenCreation) {
  Engine engine;
  Canvas& fade = engine.CreateObject("fade").AddComponent<Canvas>();
  fade.sortingOrder = 10;
  Canvas& hud = engine.CreateObject("hud").AddComponent<Canvas>();
  Canvas& popups = engine.CreateObject("popups").AddComponent<Canvas>();
  engine.CreateObject("floor").AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
  GameObject& hidden = engine.CreateObject("hidden");
  hidden.AddComponent<Canvas>();
  hidden.SetActive(false);
  engine.CreateObject("switched off").AddComponent<Canvas>().setEnabled(false);
  EXPECT_EQ(Canvas::InDrawOrder(engine, Canvas::RenderMode::ScreenSpace),
            (std::vector<Canvas*>{&hud, &popups, &fade}));
}

}  // namespace
}  // namespace sushi
