/*
 * Builds the objects a scene gives its player and wires them together. The hub is looked up first,
 * because its canvas holds the hint and the fish counter; then the direction reference, the
 * player, the camera and the stick are made, and only at the end are their handles set on the
 * player and its movement. Without a hub the screen parts go on a new canvas and the counter point
 * is handed to nobody.
 */
#include "content/scenes/player_rig.h"

#include "content/kinds/ground.h"

#include "actors/movement.h"
#include "actors/player.h"
#include "content/looks/fish_counter_panel.h"
#include "content/looks/player_templates.h"
#include "content/looks/ui_builder.h"
#include "core/game_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

constexpr glm::vec4 kHint{1.0f, 1.0f, 1.0f, 0.85f};

GameObject& CanvasOf(Engine& engine, GameManager* hub) {
  if (hub != nullptr) {
    if (Canvas* canvas = hub->canvas.get()) return canvas->gameObject();
  }
  // Reached without a hub and also with a hub whose canvas handle is empty.
  return ui::ScreenCanvas(engine, "Canvas").gameObject();
}

// With a camera rig the follow camera is the rig's "Player" view, an object of its own; without
// one it moves the main camera itself.
FollowCamera& BuildCamera(Engine& engine, const CameraSettings& data, bool land, bool viewOnRig) {
  GameObject& object = engine.CreateObject(kMainCameraName);
  object.AddComponent<Camera>();
  // The Camera component stays on the main camera object in both cases; only the FollowCamera
  // changes place.
  GameObject& view = viewOnRig ? engine.CreateObject(kPlayerViewName) : object;
  FollowCamera& follow = view.AddComponent<FollowCamera>();
  follow.offset = data.offset;
  follow.eulerAngles = data.eulerAngles;
  follow.sharpnessPerSecond = data.sharpness;
  // Under water the sea is open all round: only the room asks to be seen whole.
  if (land) follow.viewWidth = data.viewWidth;
  return follow;
}

}  // namespace

PlayerRig BuildPlayerRig(Engine& engine, const PlayerContent& content, const SpawnPoint& spawn,
                         bool land, bool viewOnRig) {
  PlayerRig rig;
  GameManager* hub = engine.FindObjectOfType<GameManager>();
  GameObject& canvas = CanvasOf(engine, hub);

  // Stick-up walks away from the camera: the reference turns with the camera's heading.
  rig.direction = &engine.CreateObject(kDirectionName);
  // Only the heading is copied: with the camera's tilt as well, the reference's forward would
  // leave the horizontal plane.
  rig.direction->transform().setEulerAngles({0.0f, content.camera().eulerAngles.y, 0.0f});

  GameObject& playerObject = engine.Instantiate(content.playerTemplate, spawn.position,
                                                QuatFromEuler({0.0f, spawn.heading, 0.0f}));
  rig.player = playerObject.GetComponent<Player>();
  rig.camera = &BuildCamera(engine, content.camera(), land, viewOnRig);

  rig.joystick = &ui::Rect(canvas, kJoystickName, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      .gameObject()
                      .AddComponent<Joystick>();
  UiRect& hint = ui::Rect(canvas, kControlHintName, {0.5f, 0.0f}, {0, 160}, {900, 80});
  ui::Text(hint, "Drag anywhere to walk", 44.0f, kHint);
  rig.controlHint = &hint.gameObject();

  const FishCounterPanel panel = BuildFishCounterPanel(canvas, content);
  rig.counter = panel.counter;
  if (hub != nullptr) hub->fishCounterPoint = Handle<GameObject>(panel.counterPoint);

  // The player template must carry a Player component, since the pointer is used from here on
  // without a test.
  Player& player = *rig.player;
  player.land = land;
  player.cam = Handle<FollowCamera>(*rig.camera);
  player.direction = Handle<GameObject>(*rig.direction);
  // With an empty movement handle the player gets neither stick nor hint, while both still stand
  // on the canvas.
  if (Movement* movement = player.movement.get()) {
    movement->joystick = Handle<Joystick>(*rig.joystick);
    movement->controlUI = Handle<GameObject>(*rig.controlHint);
  }
  // The rig's plain pointers own nothing; the handles set above are what the components keep.
  return rig;
}

}  // namespace sushi
