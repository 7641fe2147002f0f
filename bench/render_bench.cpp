// What drawing costs: frames per second of the real renderer in a 540 x 960 window (run under
// xvfb-run on a machine without a display), for a scene of 1,000 objects of a dozen mixed kinds
// with posed figures and a UI, and for 300 copies of one mesh; each with 4x multisampling and
// without (the game leaves it off on a software rasteriser). Reports the draw calls per frame,
// which depend on the scene only, never on the machine.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/level/model.h"
#include "drawing_window.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render/animator_pose_reader.h"
#include "render/font.h"
#include "render/scene_draw_list.h"
#include "render/ui_draw_list.h"

namespace sushi {
namespace {

using Mesh = MeshRenderer::Mesh;
using Part = MeshRenderer::PosePart;

struct ModelPiece {
  Mesh mesh;
  glm::vec3 position;
  glm::vec3 scale;
  glm::vec4 color;
  Part part = Part::None;
};

// The dozen kinds of the mixed scene, each a compound model of primitives.
const std::vector<std::vector<ModelPiece>>& Kinds() {
  static const std::vector<std::vector<ModelPiece>> kinds = {
      {{Mesh::Box, {0, 0.75f, 0}, {1.6f, 0.1f, 1.6f}, {0.9f, 0.74f, 0.53f, 1}},
       {Mesh::Cylinder, {0, 0.35f, 0}, {0.2f, 0.7f, 0.2f}, {0.55f, 0.36f, 0.24f, 1}}},
      {{Mesh::Cylinder, {0, 0.35f, 0}, {0.16f, 0.7f, 0.16f}, {0.55f, 0.36f, 0.24f, 1}},
       {Mesh::Cylinder, {0, 0.74f, 0}, {0.55f, 0.1f, 0.55f}, {0.25f, 0.55f, 0.55f, 1}}},
      {{Mesh::Cylinder, {0, 0.3f, 0}, {0.7f, 0.6f, 0.7f}, {0.78f, 0.45f, 0.3f, 1}},
       {Mesh::Sphere, {0, 0.95f, 0}, {0.9f, 0.8f, 0.9f}, {0.42f, 0.66f, 0.36f, 1}},
       {Mesh::Sphere, {0.1f, 1.3f, 0}, {0.6f, 0.5f, 0.6f}, {0.42f, 0.66f, 0.36f, 1}}},
      {{Mesh::Capsule, {0, 0.3f, 0}, {0.28f, 0.22f, 0.28f}, {0.96f, 0.52f, 0.37f, 1}},
       {Mesh::Cone, {0, 0.3f, -0.32f}, {0.2f, 0.12f, 0.2f}, {0.88f, 0.42f, 0.3f, 1}}},
      {{Mesh::Box, {0, 0.07f, 0}, {0.36f, 0.14f, 0.22f}, {0.98f, 0.97f, 0.94f, 1}},
       {Mesh::Box, {0, 0.17f, 0}, {0.4f, 0.06f, 0.26f}, {0.97f, 0.62f, 0.4f, 1}}},
      {{Mesh::Cylinder, {0, 0.08f, 0}, {0.3f, 0.16f, 0.3f}, {0.13f, 0.19f, 0.16f, 1}},
       {Mesh::Cylinder, {0, 0.09f, 0}, {0.24f, 0.165f, 0.24f}, {0.98f, 0.97f, 0.94f, 1}}},
      {{Mesh::Cylinder, {0, 0.03f, 0}, {0.4f, 0.06f, 0.4f}, {1.0f, 0.78f, 0.2f, 1}}},
      {{Mesh::Sphere, {0, 0.2f, 0}, {0.7f, 0.4f, 0.6f}, {0.5f, 0.5f, 0.55f, 1}}},
      {{Mesh::Cone, {0, 2.0f, 0}, {0.6f, 0.4f, 0.6f}, {0.2f, 0.27f, 0.5f, 1}},
       {Mesh::Sphere, {0, 1.7f, 0}, {0.3f, 0.3f, 0.3f}, {1.0f, 0.95f, 0.8f, 1}}},
      {{Mesh::Box, {0, 0.03f, 0}, {0.7f, 0.05f, 0.5f}, {0.45f, 0.3f, 0.2f, 1}}},
      {{Mesh::Box, {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, {0.7f, 0.55f, 0.35f, 1}},
       {Mesh::Plane, {0, 0.61f, 0}, {0.5f, 1, 0.5f}, {0.6f, 0.45f, 0.3f, 1}}},
      // A walking customer, posed by the renderer from its animator.
      {{Mesh::Capsule, {0, 0.8f, 0}, {0.56f, 0.32f, 0.44f}, {0.3f, 0.5f, 0.8f, 1}, Part::Body},
       {Mesh::Sphere, {0, 1.38f, 0}, {0.5f, 0.5f, 0.5f}, {0.99f, 0.82f, 0.68f, 1}, Part::Head},
       {Mesh::Capsule,
        {-0.13f, 0.26f, 0},
        {0.2f, 0.22f, 0.2f},
        {0.2f, 0.22f, 0.33f, 1},
        Part::LeftLeg},
       {Mesh::Capsule,
        {0.13f, 0.26f, 0},
        {0.2f, 0.22f, 0.2f},
        {0.2f, 0.22f, 0.33f, 1},
        Part::RightLeg},
       {Mesh::Capsule,
        {-0.36f, 0.88f, 0},
        {0.16f, 0.2f, 0.16f},
        {0.3f, 0.5f, 0.8f, 1},
        Part::LeftArm},
       {Mesh::Capsule,
        {0.36f, 0.88f, 0},
        {0.16f, 0.2f, 0.16f},
        {0.3f, 0.5f, 0.8f, 1},
        Part::RightArm}},
  };
  return kinds;
}

std::shared_ptr<const AnimatorController> WalkingController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", true}};
  controller->layers = {{"Base", {{"Walk", 0.6f, true, {}}}, {}}};
  return controller;
}

// Places models on a grid under a camera that sees all of them, until `objects` meshes exist.
void BuildMixed(Engine& engine, int objects, int kindCount) {
  const auto controller = WalkingController();
  int made = 0;
  for (int i = 0; made < objects; ++i) {
    const auto& kind = Kinds()[static_cast<std::size_t>(i % kindCount)];
    GameObject& root = engine.CreateObject("model");
    root.transform().setPosition({static_cast<float>(i % 20) * 1.4f - 14.0f, 0.0f,
                                  static_cast<float>(i / 20) * 1.4f - 10.0f});
    root.transform().setEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
    if (kind.front().part != Part::None) {
      root.AddComponent<Animator>(controller);
      root.GetComponent<Animator>()->SetBool("Movement", true);
    }
    for (const ModelPiece& piece : kind) {
      if (made == objects) break;
      BuildPart(root, {.name = "part",
                       .mesh = piece.mesh,
                       .color = piece.color,
                       .position = piece.position,
                       .scale = piece.scale,
                       .pose = piece.part,
                       .castsBlobShadow = piece.part == Part::Body});
      ++made;
    }
  }
}

void BuildCopies(Engine& engine, int copies) {
  for (int i = 0; i < copies; ++i) {
    GameObject& fish = engine.CreateObject("fish");
    fish.transform().setPosition({static_cast<float>(i % 20) * 1.4f - 14.0f, 0.5f,
                                  static_cast<float>(i / 20) * 1.4f - 10.0f});
    fish.transform().setEulerAngles({90.0f, static_cast<float>(i * 53 % 360), 0.0f});
    fish.transform().setLocalScale({0.3f, 0.25f, 0.3f});
    auto& renderer = fish.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Capsule;
    renderer.color = {0.96f, 0.52f, 0.37f, 1.0f};
  }
}

// The game's heads-up display: a few panels, icons and labels.
void BuildHud(Engine& engine) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 6; ++i) {
    auto& rect = engine.CreateObject("panel", &canvas).AddComponent<UiRect>();
    rect.setSizeDelta({300, 100});
    rect.setAnchoredPosition({-300.0f + 300.0f * static_cast<float>(i % 3),
                              800.0f - 150.0f * static_cast<float>(i / 3)});
    auto& image = rect.gameObject().AddComponent<UiImage>();
    image.color = {0.1f, 0.1f, 0.1f, 0.5f};
    auto& label = engine.CreateObject("label", &rect.gameObject()).AddComponent<UiRect>();
    label.SetAnchors({0, 0}, {1, 1});
    label.setSizeDelta({0, 0});
    auto& text = label.gameObject().AddComponent<UiText>();
    text.text = "Level " + std::to_string(i + 1);
    auto& icon = engine.CreateObject("icon", &rect.gameObject()).AddComponent<UiRect>();
    icon.setSizeDelta({60, 60});
    icon.setAnchoredPosition({-110, 0});
    icon.gameObject().AddComponent<UiImage>().icon = i % 2 == 0 ? "fish" : "coin";
  }
}

void AddCamera(Engine& engine) {
  GameObject& camera = engine.CreateObject("Camera");
  camera.AddComponent<Camera>().fieldOfView = 60.0f;
  camera.transform().setPosition({0.0f, 30.0f, -22.0f});
  camera.transform().setEulerAngles({55.0f, 0.0f, 0.0f});
}

// Opens the window and the renderer, builds the scene, and measures whole frames (step, draw,
// and the wait for the rasteriser to finish).
void RunFrames(benchmark::State& state, const std::function<void(Engine&)>& build, int samples) {
  std::unique_ptr<DrawingWindow> drawing = DrawingWindow::Open(state, samples);
  if (!drawing) return;
  Engine engine;
  engine.log().SetEchoToStderr(false);
  drawing->PollEvents(engine);
  build(engine);
  AddCamera(engine);
  BuildHud(engine);
  drawing->MeasureFrames(state, engine);
}

void BM_MixedThousand(benchmark::State& state) {
  RunFrames(
      state, [](Engine& engine) { BuildMixed(engine, 1000, 12); },
      static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MixedThousand)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_InstancedCopies(benchmark::State& state) {
  RunFrames(
      state, [](Engine& engine) { BuildCopies(engine, 300); }, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_InstancedCopies)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The renderer's own work on the CPU for the mixed scene, without GL: gathering the posed
// instances and the UI quads of a frame.
void BM_CollectMixedThousand(benchmark::State& state) {
  std::string error;
  std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath, error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine;
  engine.log().SetEchoToStderr(false);
  BuildMixed(engine, 1000, 12);
  AddCamera(engine);
  BuildHud(engine);
  engine.Step();
  SceneDrawList scene([&engine](const GameObject& object, PoseState& pose) {
    return AnimatorPoseReader::Read(object, engine.clock().time(), false, pose);
  });
  UiDrawList ui(font.get());
  for (auto _ : state) {
    scene.Collect(engine);
    ui.Collect(engine);
    benchmark::DoNotOptimize(scene.InstanceCount());
  }
  state.counters["meshes"] = static_cast<double>(scene.InstanceCount());
}
BENCHMARK(BM_CollectMixedThousand)->Unit(benchmark::kMicrosecond);

// The floor of the cost: clearing, the HUD and presenting the frame.
void BM_EmptyFrame(benchmark::State& state) {
  RunFrames(
      state, [](Engine&) {}, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EmptyFrame)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sushi
