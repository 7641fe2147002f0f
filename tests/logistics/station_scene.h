#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/movement.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "interaction/interact_bar.h"
#include "interaction/interact_notice.h"
#include "interaction/interactor.h"
#include "interaction/put.h"
#include "logistics/carrier.h"
#include "logistics/products.h"
#include "logistics/stack.h"
#include "logistics/tray.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/store/memory_store.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"
#include "support/test_player.h"

namespace sushi::testing {

// A product's model: one small coloured box.
inline Prefab ProductModel(std::string name, glm::vec4 color) {
  // The builder runs later than this call, so the colour is captured by value. The name becomes
  // the name of the copies, by which Shown counts them.
  return Prefab{std::move(name), [color](GameObject& root) {
                  MeshRenderer& mesh = root.AddComponent<MeshRenderer>();
                  mesh.color = color;
                  root.transform().setLocalScale(glm::vec3(0.2f));
                }};
}

// A tray with `places` product places in a row and a flat board under them.
inline Prefab TrayModel(int places) {
  return Prefab{"tray", [places](GameObject& root) {
                  Tray& tray = root.AddComponent<Tray>();
                  for (int i = 0; i < places; ++i) {
                    // Two places land at x -0.1 and 0.1, on either side of the tray's centre.
                    tray.points.push_back({0.2f * static_cast<float>(i) - 0.1f, 0.0f, 0.0f});
                  }
                  tray.radius = 0.5f;
                  tray.offset = 0.05f;
                  tray.rotation = {0.0f, 90.0f, 0.0f};
                  MeshRenderer& board = root.AddComponent<MeshRenderer>();
                  board.color = {0.55f, 0.35f, 0.2f, 1.0f};
                }};
}

// The chef behind a sushi table: a small figure whose controller has the flag
// "Sushi Preparation". Gives its animator.
inline Animator& BuildChef(Engine& engine, GameObject& parent) {
  GameObject& chef = engine.CreateObject("Chef", &parent);
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Sushi Preparation", false}};
  controller->layers = {{"Base", {{"Idle"}}, {}}};
  Animator& animator = chef.AddComponent<Animator>(controller);
  // Hangs one capsule under the chef, so that moving the chef moves the whole figure; posePart
  // marks which part of the pose the piece plays.
  const auto part = [&engine, &chef](const char* name, MeshRenderer::PosePart pose, glm::vec3 at,
                                     glm::vec3 size) {
    GameObject& piece = engine.CreateObject(name, &chef);
    piece.transform().setLocalPosition(at);
    piece.transform().setLocalScale(size);
    MeshRenderer& mesh = piece.AddComponent<MeshRenderer>();
    mesh.mesh = MeshRenderer::Mesh::Capsule;
    mesh.posePart = pose;
  };
  part("Body", MeshRenderer::PosePart::Body, {0, 1, 0}, {0.5f, 0.4f, 0.3f});
  part("Head", MeshRenderer::PosePart::Head, {0, 1.6f, 0}, {0.35f, 0.2f, 0.35f});
  part("Left Arm", MeshRenderer::PosePart::LeftArm, {-0.35f, 1.1f, 0}, {0.12f, 0.3f, 0.12f});
  part("Right Arm", MeshRenderer::PosePart::RightArm, {0.35f, 1.1f, 0}, {0.12f, 0.3f, 0.12f});
  return animator;
}

// The progress bar over the player's head: a hidden group with a horizontal fill.
inline Prefab BarModel() {
  return Prefab{"Interact Bar", [](GameObject& root) {
                  UiRect& rect = root.AddComponent<UiRect>();
                  rect.setSizeDelta({160, 24});
                  InteractBar& bar = root.AddComponent<InteractBar>();
                  // Group and fill sit on the bar's own object, so each copy of the prefab drives
                  // its own image.
                  bar.group = Handle<UiGroup>(root.AddComponent<UiGroup>());
                  UiImage& fill = root.AddComponent<UiImage>();
                  fill.fillMethod = UiImage::FillMethod::Horizontal;
                  bar.progress = Handle<UiImage>(fill);
                }};
}

// The line that says why a zone will not start: a hidden group with a text label.
inline Prefab NoticeModel() {
  return Prefab{"Interact Notice", [](GameObject& root) {
                  root.AddComponent<UiRect>().setSizeDelta({200, 48});
                  InteractNotice& notice = root.AddComponent<InteractNotice>();
                  notice.group = Handle<UiGroup>(root.AddComponent<UiGroup>());
                  notice.label = Handle<UiText>(root.AddComponent<UiText>());
                }};
}

// A land scene for stations: the game instance (hold capacity 10) with its interstitial store,
// the pool registry, the flight player, a hub with a canvas, a main camera, a 40 by 40 floor and
// the player at the origin (on the game's player controller) with its carrier on a tray pile of
// two places per tray, its interaction side with a progress bar and a notice line, its docking
// side, on one trigger sphere. The player's parts are the scene's own members.
class StationScene : public EngineTest, protected TestPlayer {
 protected:
  StationScene() {
    // Set before any object of the scene exists, so no component made here comes up without it.
    engine.SetStore(&store);
    GameObject& instanceObject = engine.CreateObject("instance");
    saves = &instanceObject.AddComponent<InterstitialSaves>();
    instance = &instanceObject.AddComponent<Instance>();
    // Both entries are 10, so the hold takes 10 fish whichever of them applies.
    instance->_catcher._capacity = {10, 10};
    instance->_catcher.upgrades.capacityMax = 1;
    Build();
  }

  void Build() {
    // The scope lasts until Build returns, so the player's objects are made inside it as well.
    Engine::BuildScope scope(engine);
    engine.CreateObject("PoolManager").AddComponent<PoolManager>();
    products = &engine.CreateObject("Products").AddComponent<Products>();
    GameObject& hubObject = engine.CreateObject("hub");
    hub = &hubObject.AddComponent<GameManager>();
    canvas = &engine.CreateObject("Canvas").AddComponent<Canvas>();
    hub->canvas = Handle<Canvas>(*canvas);
    GameObject& view = engine.CreateObject("Main Camera");
    view.transform().setPosition({0, 12, -10});
    view.transform().LookAt({0, 0, 0});
    view.AddComponent<Camera>();
    engine.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-20, -20, 20, 20}},
                                                                            0.4f);
    // Made before BuildPlayer, which dereferences the pointer to hand it to the movement.
    joystick = &engine.CreateObject("stick").AddComponent<Joystick>();
    BuildPlayer();
  }

  void BuildPlayer() {
    const TestHands hands{&trayModel, &barModel, &noticeModel, 0.3f};
    TestPlayerSetup setup;
    setup.agentRadius = 0.4f;
    setup.controller = TestPlayerController();
    setup.joystick = joystick;
    setup.hands = &hands;
    static_cast<TestPlayer&>(*this) = BuildTestPlayer(engine, setup);
  }

  // A stack at `at` with a docking volume of its own, under a pivot of its own.
  Stack& MakeStack(const std::string& name, glm::vec3 at, int saveId = -1) {
    GameObject& object = engine.CreateObject(name);
    object.transform().setPosition(at);
    GameObject& grid = engine.CreateObject(name + " Pivot", &object);
    Stack& stack = object.AddComponent<Stack>();
    // The grid object has no offset of its own, so slot points count from the stack's position.
    stack.pivot = Handle<GameObject>(grid);
    object.AddComponent<TriggerVolume>(TriggerVolume::Box{{0, 0.5f, 0}, {1, 1, 1}});
    // A negative id leaves the stack without a save instance, so it has no list to restore; 0
    // counts as a valid id.
    if (saveId >= 0) {
      SaveInstance& id = object.AddComponent<SaveInstance>();
      id.id = saveId;
      stack.saveInstance = Handle<SaveInstance>(id);
    }
    // Returned before any step, so the caller can still set limit, type or mode; the stack
    // restores its list in the step that follows.
    return stack;
  }

  void Stick(glm::vec2 value) { engine.input().SetStickOverride(true, value); }
  glm::vec3 Position() const { return player->transform().position(); }
  // Active objects built from `model`.
  int Shown(const Prefab& model) const {
    int count = 0;
    for (const auto& object : engine.objects()) {
      // Parked copies are inactive and drop out. Matching is by name, so an object that shares a
      // model's name would be counted too.
      if (object->name() == model.name && object->activeInHierarchy()) ++count;
    }
    return count;
  }

  MemoryStore store;
  Prefab salmonRollModel = ProductModel("salmon roll", {1.0f, 0.6f, 0.5f, 1.0f});
  Prefab salmonModel = ProductModel("salmon", {1.0f, 0.45f, 0.3f, 1.0f});
  Prefab tunaModel = ProductModel("tuna", {0.8f, 0.1f, 0.2f, 1.0f});
  ProductObject salmonRoll{"Salmon Roll", {"roll", Sprite::Shape::Sushi}, &salmonRollModel, 3};
  ProductObject salmon{"Salmon", {"salmon", Sprite::Shape::Fish}, &salmonModel, 1, &salmonRoll};
  ProductObject tuna{"Tuna", {"tuna", Sprite::Shape::Fish}, &tunaModel, 1};
  FishObject salmonFish{"salmon fish", {}, &salmon};
  FishObject tunaFish{"tuna fish", {}, &tuna};
  Prefab trayModel = TrayModel(2);
  Prefab barModel = BarModel();
  Prefab noticeModel = NoticeModel();

  InterstitialSaves* saves = nullptr;
  Instance* instance = nullptr;
  Products* products = nullptr;
  GameManager* hub = nullptr;
  Canvas* canvas = nullptr;
  Joystick* joystick = nullptr;
};

}  // namespace sushi::testing
