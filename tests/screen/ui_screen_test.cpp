/*
 * Checks that UI elements land on the right pixels, by building a small scene, taking its picture
 * and counting the pixels of an expected colour. Each test hands Build a callback that adds its
 * own UI to a shared scene, then calls Shoot, and reads pixels once the picture is known not to be
 * empty. Picture positions are in 540 x 960 window pixels with y growing downward, so a size on
 * the reference canvas halves on screen.
 */
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "screen_run.h"

namespace sushi {
namespace {

using testing::Picture;

// Passes none of the three colour tests below, so plain floor in this colour is not taken for UI.
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

bool IsRed(glm::vec3 c) {
  return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
}
bool IsDark(glm::vec3 c) {
  return c.r + c.g + c.b < 0.1f;
}
bool IsWhitish(glm::vec3 c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

// A grey floor under a camera, a screen canvas on a 1080 x 1920 reference, and whatever UI the
// test adds to it.
class UiScreen : public testing::ScreenRun {
 protected:
  void Build(std::function<void(Engine&, GameObject& canvas)> addUi) {
    // The callback is captured by copy, so the scene builder can still run after Build has
    // returned.
    Use("Game", [addUi](Engine& e) {
      e.CreateObject("Event System").AddComponent<UiEventSystem>();
      GameObject& floor = e.CreateObject("Floor");
      floor.transform().setLocalScale({40, 1, 40});
      auto& mesh = floor.AddComponent<MeshRenderer>();
      mesh.mesh = MeshRenderer::Mesh::Plane;
      mesh.color = kGrey;
      GameObject& camera = e.CreateObject("Camera");
      camera.AddComponent<Camera>();
      camera.transform().setPosition({0, 10, -10});
      camera.transform().setEulerAngles({45, 0, 0});
      GameObject& canvas = e.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      addUi(e, canvas);
    });
  }

  // Static, so the tests' callbacks can call it without capturing the fixture. The returned
  // reference lets a test adjust the image further while the scene is being built.
  static UiImage& Image(Engine& e, GameObject& parent, glm::vec2 size, glm::vec4 color) {
    auto& rect = e.CreateObject("Image", &parent).AddComponent<UiRect>();
    rect.setSizeDelta(size);
    auto& image = rect.gameObject().AddComponent<UiImage>();
    image.color = color;
    return image;
  }
};

TEST_F(UiScreen, RadialFillShowsOnlyItsShareClockwiseFromTwelve) {
  Build([](Engine& e, GameObject& canvas) {
    UiImage& image = Image(e, canvas, {600, 600}, {1, 0, 0, 1});
    image.fillMethod = UiImage::FillMethod::Radial;
    image.setFillAmount(0.25f);
  });
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  // 600 reference pixels are 300 window pixels around the centre (270, 480).
  EXPECT_GT(picture.CountNear({270 + 75, 480 - 75}, 40, IsRed), 6000);  // top right
  // Each quadrant is 150 pixels wide, so a reach of 40 around its middle spans 35 to 115 from the
  // centre and stays clear of the fill's edges. A full square is 81 x 81 = 6561 pixels.
  EXPECT_EQ(picture.CountNear({270 - 75, 480 - 75}, 40, IsRed), 0);     // top left
  EXPECT_EQ(picture.CountNear({270 + 75, 480 + 75}, 40, IsRed), 0);     // bottom right
}

TEST_F(UiScreen, IconIsItsShapeNotItsRectangle) {
  Build([](Engine& e, GameObject& canvas) {
    Image(e, canvas, {400, 400}, {1, 0, 0, 1}).icon = "circle";
  });
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_GT(picture.CountNear({270, 480}, 20, IsRed), 1600);
  // The circle's radius is 100 pixels. This patch starts 91 out on both axes, about 129 from the
  // centre, so it lies outside the circle yet inside the 200-pixel rectangle.
  EXPECT_EQ(picture.CountNear({270 - 95, 480 - 95}, 4, IsRed), 0) << "a corner was painted";
}

TEST_F(UiScreen, FadeImageCoversTheWholeScreenAtItsAlpha) {
  for (float alpha : {1.0f, 0.5f}) {
    SCOPED_TRACE(alpha);
    Build([alpha](Engine& e, GameObject& canvas) {
      Image(e, canvas, {200, 200}, {1, 1, 1, 1});
      GameObject& fade = e.CreateObject("Fade");
      auto& fadeCanvas = fade.AddComponent<Canvas>();
      fadeCanvas.sortingOrder = 100;
      auto& rect = e.CreateObject("Image", &fade).AddComponent<UiRect>();
      // Anchors at the parent's opposite corners with no extra size make the rectangle as large as
      // its canvas.
      rect.SetAnchors({0, 0}, {1, 1});
      rect.setSizeDelta({0, 0});
      rect.gameObject().AddComponent<UiImage>().color = {0, 0, 0, alpha};
    });
    const Picture picture = Shoot(2);
    ASSERT_FALSE(picture.IsEmpty());
    const int all = picture.width * picture.height;
    // The square reaches past the picture's sides, so the count can equal the pixel total only if
    // pixels outside are not counted.
    const int dark = picture.CountNear({270, 480}, 480, IsDark);
    if (alpha == 1.0f) {
      EXPECT_EQ(dark, all);
    } else {
      EXPECT_EQ(dark, 0);
      // The centre lies on the white image: 0.5 x white + 0.5 x black = 0.5.
      EXPECT_NEAR(picture.At(270, 480).r, 0.5f, 0.05f) << "white under half a fade";
    }
    engine.scenes().Load("Game");  // rebuilt by the next Build
  }
}

TEST_F(UiScreen, WorldLabelLiesInTheSceneWhereTheCameraSeesIt) {
  Build([](Engine& e, GameObject&) {
    GameObject& label = e.CreateObject("Label");
    label.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    label.transform().setPosition({2, 0.02f, 3});
    label.transform().setEulerAngles({90, 0, 0});  // lying on the floor
    // The size here is in world units, as the canvas stands in the scene.
    Image(e, label, {1.5f, 1.5f}, {1, 0, 0, 1});
  });
  const Picture picture = Shoot(2);
  ASSERT_FALSE(picture.IsEmpty());
  const glm::vec3 at = Camera::Main(engine)->WorldToScreenPoint({2, 0.02f, 3}, {540, 960});
  EXPECT_GT(picture.CountNear({static_cast<int>(at.x), static_cast<int>(at.y)}, 10, IsRed), 400);
  EXPECT_EQ(picture.CountNear({270, 900}, 40, IsRed), 0);
}

TEST_F(UiScreen, HeldJoystickShowsItsKnobUnderTheFinger) {
  Build([](Engine& e, GameObject& canvas) {
    auto& rect = e.CreateObject("Stick", &canvas).AddComponent<UiRect>();
    rect.gameObject().AddComponent<Joystick>();
  });
  int frame = 0;
  const Picture picture = Shoot(4, [&frame](Engine& e) {
    ++frame;
    if (frame == 2) e.input().PushPointer({PointerEvent::Type::Down, 0, {270, 700}});
    // No release follows, so the stick is still held when the picture is taken.
    if (frame == 3) e.input().PushPointer({PointerEvent::Type::Move, 0, {300, 690}});
  });
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_GT(picture.CountNear({300, 690}, 8, IsWhitish), 200) << "no knob under the finger";
  EXPECT_EQ(picture.CountNear({100, 200}, 8, IsWhitish), 0);
}

}  // namespace
}  // namespace sushi
