#include "content/scenes/land_scene.h"

#include <memory>

#include "actors/game_camera.h"
#include "actors/player.h"
#include "content/kinds/ground.h"
#include "content/looks/money_panel.h"
#include "content/looks/player_templates.h"
#include "content/looks/ui_builder.h"
#include "content/scenes/game_content.h"
#include "content/scenes/player_rig.h"
#include "content/scenes/scene_effects.h"
#include "content/scenes/scene_ground.h"
#include "content/scenes/tutorial_content.h"
#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "restaurant/customer_manager.h"

namespace sushi {

namespace {

// The rig's controller: its states pick the views, "Player" first (the default).
std::shared_ptr<const AnimatorController> MakeRigController() {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorController::Layer views;
  views.name = "Views";
  views.states = {{"Player", 1.0f, true, {}}, {"Spot", 1.0f, true, {}}};
  controller->layers = {views};
  return controller;
}

// The game camera on the camera rig: the "Player" view is the player's follow camera, the "Spot"
// view a second follow camera on the spot, which the game camera moves to what it shows.
void BuildCameraRig(Engine& engine, const CameraRigSettings& data, FollowCamera& playerView) {
  GameObject& object = engine.CreateObject(kCameraRigName);
  Animator& animator = object.AddComponent<Animator>(MakeRigController());
  GameObject& spot = engine.CreateObject(kCameraSpotName);
  FollowCamera& spotView = engine.CreateObject(kSpotViewName).AddComponent<FollowCamera>();
  spotView.offset = data.spotOffset;
  spotView.eulerAngles = data.spotEulerAngles;
  spotView.sharpnessPerSecond = 0.0f;  // the rig's blend is the only motion
  // A place shown fits the window as the player's view does.
  spotView.viewWidth = playerView.viewWidth;
  spotView.SetTarget(spot);

  CameraRig& rig = object.AddComponent<CameraRig>();
  rig.animator = Handle<Animator>(animator);
  rig.blendSeconds = data.blendSeconds;
  rig.AddView({.name = "Player", .source = Handle<GameObject>(playerView.gameObject())});
  rig.AddView({.name = "Spot", .source = Handle<GameObject>(spotView.gameObject())});

  GameCamera& camera = object.AddComponent<GameCamera>();
  camera.animator = Handle<Animator>(animator);
  camera.spot = Handle<GameObject>(spot);
}

// The customer flow: it sends the level's customers to the counters of the layout.
void BuildCustomerFlow(Engine& engine, const CustomerSettings& customers) {
  CustomerManager& flow = engine.CreateObject(kCustomerManagerName).AddComponent<CustomerManager>();
  static_cast<CustomerFlowSettings&>(flow) = customers;
  flow._customer = customers.prefab;
}

}  // namespace

void BuildLandScene(Engine& engine, const GameContent& content, const PlayerContent& player) {
  const Layout& layout = content.level().layout;
  engine.audio().SetAmbient("ambient_land");
  // Before the stations: the money piles and payment fields find the balance through the hub.
  GameManager* hub = engine.FindObjectOfType<GameManager>();
  Canvas* canvas = hub != nullptr ? hub->canvas.get() : nullptr;
  MoneyManager& balance = BuildMoneyBalance(
      canvas != nullptr ? canvas->gameObject() : ui::ScreenCanvas(engine, "Canvas").gameObject(),
      content.level().money);
  // The walkable floor is made for the player's radius, which the level keeps equal to the
  // customers'.
  BuildSceneGround(engine, kLandFloorName, layout, "land", player.data().agent.radius);
  BuildCustomerFlow(engine, content.level().customers);
  const PlayerRig rig = BuildPlayerRig(engine, player, FindSpawn(layout, "land"), true, true);
  BuildCameraRig(engine, content.level().cameraRig, *rig.camera);
  // The banner and the tutorial come last: the tutorial reads the hub, the player, the stations,
  // the camera and the banner as it wakes.
  if (canvas == nullptr) return;
  BuildMoneyGoal(canvas->gameObject());
  BuildTutorial(engine, content.level(), canvas->gameObject(), rig.player->gameObject());
  BuildLandEffects(engine, content.level().effects, balance);
}

}  // namespace sushi
