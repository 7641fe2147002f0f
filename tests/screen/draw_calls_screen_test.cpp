/*
 * Checks that the renderer's draw calls depend on the mesh kinds and passes in use, not on the
 * number of objects. SetUp opens a window, creates the renderer and gives the engine a camera and
 * a small canvas; tests add meshes, and Frame steps the engine once, draws it and returns the
 * counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render/renderer.h"
#include "render/window.h"

namespace sushi {
namespace {

using Mesh = MeshRenderer::Mesh;

// The renderer in a real window, drawing scenes built straight on an engine.
class DrawCalls : public ::testing::Test {
 protected:
  // The ASSERT macros return from the function, which a constructor does not allow; a failure here
  // also skips the test body.
  void SetUp() override {
    std::string error;
    window_ = Window::Open({}, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = Renderer::Create("", error);
    ASSERT_TRUE(renderer_) << error;
    engine_.log().SetEchoToStderr(false);
    window_->PollEvents(engine_.input());
    GameObject& camera = engine_.CreateObject("Camera");
    camera.AddComponent<Camera>().fieldOfView = 60.0f;
    camera.transform().setPosition({0, 36, -28});  // every object in view
    camera.transform().setEulerAngles({55, 0, 0});
    GameObject& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& rect = engine_.CreateObject("Label", &canvas).AddComponent<UiRect>();
    rect.gameObject().AddComponent<UiImage>().color = {0, 0, 0, 0.5f};
    rect.gameObject().AddComponent<UiText>().text = "500";
  }

  // Adds `count` meshes cycling through every kind, every second one see-through, every fifth
  // casting a shadow.
  void AddMeshes(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& object = engine_.CreateObject("thing");
      // A grid of 25 columns by 40 rows, so 1000 objects fill it once.
      object.transform().setPosition(
          {static_cast<float>(i % 25) - 12.0f, 0.5f, static_cast<float>(i / 25 % 40) * 0.8f - 10});
      auto& renderer = object.AddComponent<MeshRenderer>();
      renderer.mesh = static_cast<Mesh>(i % MeshRenderer::kMeshCount);
      // Alpha flips after a full round of kinds: with six, objects 0 to 5 are opaque and 6 to 11
      // see-through, so every kind appears in both passes.
      renderer.color = {0.8f, 0.5f, 0.3f, (i / MeshRenderer::kMeshCount) % 2 == 0 ? 1.0f : 0.5f};
      renderer.castsBlobShadow = i % 5 == 0;
    }
  }

  FrameStats Frame() {
    engine_.Step();
    return renderer_->Draw(engine_, window_->framebufferSize());
  }

  // Members are destroyed in reverse order, so the renderer goes before its window.
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  Engine engine_;
};

TEST_F(DrawCalls, OneCallPerMeshKindAndPassWhateverTheNumberOfObjects) {
  AddMeshes(1000);
  const FrameStats thousand = Frame();
  EXPECT_EQ(thousand.meshInstances, 1000u);
  // Six kinds opaque, six see-through, the shadows, the screen UI.
  EXPECT_EQ(thousand.drawCalls, 6 + 6 + 1 + 1);
  EXPECT_LE(thousand.drawCalls, 40);
  // Starts again from index 0, so these lie exactly on the first thousand.
  AddMeshes(1000);
  const FrameStats twoThousand = Frame();
  EXPECT_EQ(twoThousand.meshInstances, 2000u);
  EXPECT_EQ(twoThousand.drawCalls, thousand.drawCalls);
}

TEST_F(DrawCalls, HundredsOfCopiesOfOneMeshAreOneCall) {
  for (int i = 0; i < 300; ++i) {
    GameObject& fish = engine_.CreateObject("fish");
    fish.transform().setPosition(
        {static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20)});
    fish.AddComponent<MeshRenderer>().mesh = Mesh::Capsule;
  }
  EXPECT_EQ(Frame().drawCalls, 1 + 1);  // the fish and the screen UI
}

}  // namespace
}  // namespace sushi
