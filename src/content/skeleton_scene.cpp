/*
 * Builds a restaurant room out of primitive meshes, with one figure that walks around in it.
 * BuildSkeletonScene sets up the navigation surface, the room and its obstacles, then the figure,
 * the UI and the follow camera, and connects them through handles. From then on SkeletonWalker
 * drives the figure: each update reads the joystick, smooths the direction, sets the animator's
 * flag and moves the NavAgent. The floor rectangle is shared by the navigation surface and the
 * room's shell, so planks and walls follow its size.
 */
#include "content/skeleton_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_surface.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

using Mesh = MeshRenderer::Mesh;
using Part = MeshRenderer::PosePart;

// The restaurant's palette: warm woods, paper walls, indigo cloth, salmon and rice.
constexpr glm::vec4 kPlankLight{0.84f, 0.62f, 0.42f, 1.0f};
constexpr glm::vec4 kPlankDark{0.79f, 0.57f, 0.38f, 1.0f};
// Colours the board under the planks, so it shows only as the lines between them and as the rim
// around them.
constexpr glm::vec4 kGroove{0.45f, 0.3f, 0.2f, 1.0f};
constexpr glm::vec4 kWall{0.96f, 0.91f, 0.82f, 1.0f};
constexpr glm::vec4 kTrim{0.55f, 0.36f, 0.24f, 1.0f};
constexpr glm::vec4 kCounterWood{0.58f, 0.38f, 0.25f, 1.0f};
constexpr glm::vec4 kCounterTop{0.9f, 0.74f, 0.53f, 1.0f};
constexpr glm::vec4 kIndigo{0.2f, 0.27f, 0.5f, 1.0f};
constexpr glm::vec4 kPlate{0.97f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 kRice{0.99f, 0.98f, 0.93f, 1.0f};
constexpr glm::vec4 kSalmon{0.98f, 0.55f, 0.38f, 1.0f};
constexpr glm::vec4 kPot{0.78f, 0.45f, 0.3f, 1.0f};
constexpr glm::vec4 kLeaves{0.42f, 0.66f, 0.36f, 1.0f};
constexpr glm::vec4 kCushion{0.25f, 0.55f, 0.55f, 1.0f};
// The player: a coral-red jacket that nothing else in the room wears.
constexpr glm::vec4 kJacket{0.93f, 0.3f, 0.24f, 1.0f};
constexpr glm::vec4 kTrousers{0.2f, 0.22f, 0.33f, 1.0f};
constexpr glm::vec4 kSkin{0.99f, 0.82f, 0.68f, 1.0f};
constexpr glm::vec4 kHeadband{0.98f, 0.98f, 0.98f, 1.0f};
constexpr glm::vec4 kHair{0.24f, 0.15f, 0.11f, 1.0f};
constexpr glm::vec4 kEyes{0.16f, 0.12f, 0.12f, 1.0f};
// The UI: dark glass panels, a paper banner with indigo letters.
constexpr glm::vec4 kMoneyPanel{0.12f, 0.09f, 0.08f, 0.55f};
constexpr glm::vec4 kCoin{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kBanner{0.98f, 0.95f, 0.88f, 0.95f};
// The same values as kIndigo; change both to keep the letters matching the curtain.
constexpr glm::vec4 kBannerText{0.2f, 0.27f, 0.5f, 1.0f};
constexpr glm::vec4 kHint{1.0f, 1.0f, 1.0f, 0.85f};

// The walkable rectangle as min x, min z, max x, max z: 11.2 wide and 17.2 deep. Planks and walls
// are derived from it, but the furniture has fixed positions and must be moved by hand if this
// changes.
constexpr NavFloorArea kFloor{-5.6f, -7.6f, 5.6f, 9.6f};
// Given to both the navigation surface and the player's agent, so that the two agree on how close
// the figure may come to an edge.
constexpr float kAgentRadius = 0.35f;

// Position and scale are local to the parent. A piece hung under another piece therefore inherits
// its scale, and its own numbers are multiples of the parent's size rather than world units.
GameObject& Piece(Engine& engine, GameObject* parent, const char* name, Mesh mesh,
                  glm::vec3 position, glm::vec3 scale, glm::vec4 color, Part part = Part::None) {
  GameObject& object = engine.CreateObject(name, parent);
  object.transform().setLocalPosition(position);
  object.transform().setLocalScale(scale);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.color = color;
  renderer.posePart = part;
  return object;
}

// Walks the figure on the navigation surface from the stick, the way the game's movement does:
// smoothed direction, full speed at any deflection, turning toward the walk, and the animation
// flag "Movement" while it walks.
class SkeletonWalker : public Component {
 public:
  static constexpr float kSpeed = 3.0f;
  static constexpr float kTurnRate = 10.0f;
  // The share of the remaining gap closed per second of frame time, for the direction here and for
  // the facing in kTurnRate. Higher values respond faster.
  static constexpr float kSmoothingRate = 5.0f;

  Handle<NavAgent> agent;
  Handle<Animator> animator;
  Handle<Joystick> joystick;

  // Missing handles are tolerated: without a joystick the stick counts as centred, without an
  // animator no flag is set, and without an agent the figure turns but does not move.
  void Update() override {
    const float dt = engine().clock().deltaTime();
    const Joystick* stick = joystick.get();
    const glm::vec2 value = stick != nullptr ? stick->Value() : glm::vec2(0.0f);
    // Dividing by the length drops the amount of deflection: a stick at (0.3, 0.4) has length 0.5
    // and gives (0.6, 0, 0.8). The threshold keeps a centred stick from dividing by zero.
    const glm::vec3 target = glm::length(value) > 1e-5f
                                 ? glm::vec3(value.x, 0.0f, value.y) / glm::length(value)
                                 : glm::vec3(0.0f);
    // At 60 frames a second this closes 5/60, about 8 percent, of the gap each frame. The clamp
    // keeps a frame longer than 0.2 s from overshooting the target.
    lerped_ += (target - lerped_) * std::clamp(dt * kSmoothingRate, 0.0f, 1.0f);
    // Tests the smoothed direction, not the stick, so after a release from full speed the figure
    // walks on for a little under half a second. The return below also keeps a near-zero vector
    // from reaching LookRotation.
    const bool isWalking = glm::length(lerped_) > 0.1f;
    if (Animator* a = animator.get()) a->SetBool("Movement", isWalking);
    if (!isWalking) return;
    // Stick up walks away from the camera (+z), stick right walks to +x.
    if (NavAgent* a = agent.get()) a->Move(lerped_ * kSpeed * dt);
    const glm::quat facing = LookRotation(glm::vec3(lerped_.x, 0.0f, lerped_.z));
    // The cap at 1 lets a frame longer than 0.1 s finish the turn instead of swinging past it.
    transform().setRotation(
        glm::slerp(transform().rotation(), facing, std::min(dt * kTurnRate, 1.0f)));
  }

 private:
  // The smoothed walk direction, kept between frames. It stays in the ground plane with a length
  // of 0 to 1, and since it also scales the step, the figure eases into and out of full speed.
  glm::vec3 lerped_{0.0f};
};

// Idle and Walk switch on the "Movement" flag alone. The name must be spelled as in
// SkeletonWalker::Update, and the state names in the transitions must match those in the state
// list.
std::shared_ptr<const AnimatorController> FigureController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", false}, {"Carry", false}};
  AnimatorController::Layer base;
  base.name = "Base";
  base.states = {{"Idle", 2.0f, true, {}}, {"Walk", 0.6f, true, {}}};
  base.transitions = {{"Idle", "Walk", {{"Movement", true}}, "", false, 0.1f},
                      {"Walk", "Idle", {{"Movement", false}}, "", false, 0.15f}};
  controller->layers = {base};
  return controller;
}

void BuildFloor(Engine& engine) {
  GameObject& floor = engine.CreateObject("Floor");
  constexpr int kPlanks = 8;
  // The extra 0.8 carries the planks 0.4 past the walkable area on each side, up to the walls:
  // (11.2 + 0.8) / 8 = 1.5 for each plank.
  const float width = (kFloor.maxX - kFloor.minX + 0.8f) / kPlanks;
  const float depth = kFloor.maxZ - kFloor.minZ + 0.8f;
  // The planks lie on a darker board that shows in the grooves between them.
  Piece(engine, &floor, "Board", Mesh::Box, {0, -0.15f, (kFloor.minZ + kFloor.maxZ) / 2},
        {width * kPlanks + 2.0f, 0.2f, depth + 2.0f}, kGroove);
  for (int i = 0; i < kPlanks; ++i) {
    // The centre of plank i. The first lies at -5.6 - 0.4 + 0.75 = -5.25 and the last at 5.25, so
    // the row is centred on x = 0.
    const float x = kFloor.minX - 0.4f + width * (static_cast<float>(i) + 0.5f);
    // Centred at -0.1 and 0.2 thick, a plank has its upper face at y = 0, where the figure walks.
    // The board's face is 0.05 lower, and the 0.03 taken off the width opens the groove.
    Piece(engine, &floor, "Plank", Mesh::Box, {x, -0.1f, (kFloor.minZ + kFloor.maxZ) / 2},
          {width - 0.03f, 0.2f, depth}, i % 2 == 0 ? kPlankLight : kPlankDark);
  }
  // Paper walls with a wooden rail on three sides; the near side stays open to the camera.
  GameObject& walls = engine.CreateObject("Walls");
  // A wall is 0.5 thick, so a centre 0.65 beyond the floor puts its inner face 0.4 beyond, exactly
  // where the planks end.
  const float backZ = kFloor.maxZ + 0.65f;
  const float sideX = kFloor.maxX + 0.65f;
  const float midZ = (kFloor.minZ + kFloor.maxZ) / 2;
  // Together with midZ this runs the side walls from the planks' near edge region at z = -8.25 to
  // the back wall's centre line at 10.25, so the corners close without a gap.
  const float length = kFloor.maxZ - kFloor.minZ + 1.3f;
  Piece(engine, &walls, "Back Wall", Mesh::Box, {0, 1.2f, backZ}, {2 * sideX + 0.5f, 2.4f, 0.5f},
        kWall);
  // The rail's underside is at 2.37, just below the wall's top at 2.4; the overlap hides the seam.
  Piece(engine, &walls, "Back Rail", Mesh::Box, {0, 2.45f, backZ - 0.05f},
        {2 * sideX + 0.6f, 0.16f, 0.62f}, kTrim);
  for (float side : {-1.0f, 1.0f}) {
    Piece(engine, &walls, "Side Wall", Mesh::Box, {side * sideX, 0.6f, midZ}, {0.5f, 1.2f, length},
          kWall);
    Piece(engine, &walls, "Side Rail", Mesh::Box, {side * sideX, 1.25f, midZ},
          {0.62f, 0.14f, length}, kTrim);
  }
  // An indigo curtain over the kitchen door in the back wall.
  for (int i = 0; i < 3; ++i) {
    // Strips 0.48 wide at a spacing of 0.52 leave slits of 0.04 between them. The offset of 0.3
    // holds the cloth 0.025 in front of the wall's inner face, so the two surfaces do not
    // coincide.
    Piece(engine, &walls, "Curtain", Mesh::Box,
          {2.9f + 0.52f * static_cast<float>(i), 1.6f, backZ - 0.3f}, {0.48f, 1.0f, 0.05f},
          kIndigo);
  }
}

// Keeps the walker off the object: a box around its origin, `size` across.
void AddObstacle(GameObject& object, glm::vec3 size) {
  // Raised by half its height, the box stands on the object's origin instead of being half sunk
  // below it.
  auto& obstacle = object.AddComponent<NavMeshObstacle>();
  obstacle.setCenter({0.0f, size.y / 2, 0.0f});
  obstacle.setSize(size);
}

// The pieces are placed relative to the counter's object, so moving that object moves the food,
// the stools and the obstacle with it.
void BuildCounter(Engine& engine) {
  GameObject& counter = engine.CreateObject("Sushi Counter");
  counter.transform().setPosition({-1.0f, 0.0f, 6.5f});
  Piece(engine, &counter, "Base", Mesh::Box, {0, 0.5f, 0}, {6.0f, 1.0f, 1.2f}, kCounterWood);
  Piece(engine, &counter, "Top", Mesh::Box, {0, 1.05f, -0.05f}, {6.3f, 0.1f, 1.45f}, kCounterTop);
  for (int i = 0; i < 4; ++i) {
    // Gives -2.2, -0.75, 0.7 and 2.15. Each plate and its stool share the same x, so a seat always
    // faces its food.
    const float x = -2.2f + 1.45f * static_cast<float>(i);
    Piece(engine, &counter, "Plate", Mesh::Cylinder, {x, 1.13f, -0.15f}, {0.6f, 0.05f, 0.6f},
          kPlate);
    // Two pieces a plate, 0.12 to either side of its middle. The rice reaches up to 1.25 and the
    // salmon starts at 1.245, a slight overlap that leaves no gap between them.
    for (float dx : {-0.12f, 0.12f}) {
      Piece(engine, &counter, "Rice", Mesh::Box, {x + dx, 1.2f, -0.15f}, {0.18f, 0.1f, 0.32f},
            kRice);
      Piece(engine, &counter, "Salmon", Mesh::Box, {x + dx, 1.27f, -0.15f}, {0.2f, 0.05f, 0.36f},
            kSalmon);
    }
    GameObject& stool = Piece(engine, &counter, "Stool", Mesh::Cylinder, {x, 0.35f, -1.35f},
                              {0.16f, 0.7f, 0.16f}, kTrim);
    // A child of the thin stool, so its scale is relative: 3.6 x 0.16 gives a cushion about 0.58
    // across, and 0.16 x 0.7 makes it about 0.11 thick.
    Piece(engine, &stool, "Cushion", Mesh::Cylinder, {0, 0.55f, 0}, {3.6f, 0.16f, 3.6f}, kCushion);
  }
  // Sized like the worktop rather than the narrower base, so the walker stays clear of the
  // overhang too.
  AddObstacle(counter, {6.3f, 1.0f, 1.45f});
}

// `at` is the point on the floor under the table's middle. The leg ends at 0.7, where the
// underside of the top begins.
void BuildTable(Engine& engine, glm::vec3 at) {
  GameObject& table = engine.CreateObject("Table");
  table.transform().setPosition(at);
  Piece(engine, &table, "Top", Mesh::Box, {0, 0.75f, 0}, {1.6f, 0.1f, 1.6f}, kCounterTop);
  Piece(engine, &table, "Leg", Mesh::Cylinder, {0, 0.35f, 0}, {0.22f, 0.7f, 0.22f}, kTrim);
  Piece(engine, &table, "Foot", Mesh::Cylinder, {0, 0.03f, 0}, {0.8f, 0.06f, 0.8f}, kTrim);
  Piece(engine, &table, "Plate", Mesh::Cylinder, {0, 0.83f, 0}, {0.55f, 0.05f, 0.55f}, kPlate);
  Piece(engine, &table, "Roll", Mesh::Cylinder, {-0.08f, 0.9f, 0}, {0.16f, 0.12f, 0.16f}, kRice);
  Piece(engine, &table, "Roll", Mesh::Cylinder, {0.12f, 0.9f, 0.05f}, {0.16f, 0.12f, 0.16f},
        kSalmon);
  // Covers the whole top, not just the leg, so the figure cannot walk in under the table's edge.
  AddObstacle(table, {1.6f, 1.0f, 1.6f});
}

void BuildPlant(Engine& engine, glm::vec3 at) {
  GameObject& plant = engine.CreateObject("Plant");
  plant.transform().setPosition(at);
  Piece(engine, &plant, "Pot", Mesh::Cylinder, {0, 0.3f, 0}, {0.7f, 0.6f, 0.7f}, kPot);
  Piece(engine, &plant, "Leaves", Mesh::Sphere, {0, 0.95f, 0}, {0.95f, 0.85f, 0.95f}, kLeaves);
  Piece(engine, &plant, "Leaves", Mesh::Sphere, {0.12f, 1.35f, -0.05f}, {0.6f, 0.55f, 0.6f},
        kLeaves);
  // Slightly wider than the pot's 0.7; the lower leaves reach a little beyond it.
  AddObstacle(plant, {0.8f, 1.0f, 0.8f});
}

// The root holds the position, the heading and the Animator, while the visible parts hang under
// "Pivot". The agent and the walker are added by the caller.
GameObject& BuildPlayer(Engine& engine) {
  GameObject& player = engine.CreateObject(kSkeletonPlayerName);
  player.transform().setPosition({0.0f, 0.0f, -1.0f});
  player.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
  player.AddComponent<Animator>(FigureController());
  GameObject& pivot = engine.CreateObject("Pivot", &player);
  for (float side : {-1.0f, 1.0f}) {
    // Side -1 is the figure's left when it faces +z. The sign of x and the pose part must change
    // together, or the tagged limb would sit on the wrong side.
    Piece(engine, &pivot, "Leg", Mesh::Capsule, {0.13f * side, 0.26f, 0}, {0.2f, 0.22f, 0.2f},
          kTrousers, side < 0 ? Part::LeftLeg : Part::RightLeg);
  }
  GameObject& body = Piece(engine, &pivot, "Body", Mesh::Capsule, {0, 0.8f, 0},
                           {0.56f, 0.32f, 0.44f}, kJacket, Part::Body);
  auto& bodyRenderer = *body.GetComponent<MeshRenderer>();
  // One shadow serves the whole figure: it is switched on for the body, and the limbs keep the
  // renderer's default.
  bodyRenderer.castsBlobShadow = true;
  bodyRenderer.blobShadowRadius = 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // The arm's scale is uneven, so the hand's differs per axis: 0.16 x 0.9 and 0.2 x 0.72 both
    // come to 0.144, which keeps the hand round.
    GameObject& arm =
        Piece(engine, &pivot, "Arm", Mesh::Capsule, {0.36f * side, 0.88f, 0}, {0.16f, 0.2f, 0.16f},
              kJacket, side < 0 ? Part::LeftArm : Part::RightArm);
    // The hand is a child of the arm, its scale undoing the arm's.
    Piece(engine, &arm, "Hand", Mesh::Sphere, {0, -1.2f, 0}, {0.9f, 0.72f, 0.9f}, kSkin);
  }
  GameObject& head = Piece(engine, &pivot, "Head", Mesh::Sphere, {0, 1.38f, 0.02f},
                           {0.52f, 0.5f, 0.5f}, kSkin, Part::Head);
  // Hair, headband and eyes are children of the head, so they follow it when it moves, and their
  // numbers are fractions of its size. The hair's 1.06 makes it slightly wider than the head, so
  // it shows around it.
  Piece(engine, &head, "Hair", Mesh::Sphere, {0, 0.1f, -0.05f}, {1.06f, 0.86f, 1.0f}, kHair);
  Piece(engine, &head, "Headband", Mesh::Cylinder, {0, 0.2f, 0}, {1.06f, 0.16f, 1.06f}, kHeadband);
  for (float side : {-1.0f, 1.0f}) {
    // The positive z puts the eyes on the figure's front, the side that LookRotation turns toward
    // the walk.
    Piece(engine, &head, "Eye", Mesh::Sphere, {0.17f * side, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f},
          kEyes);
  }
  return player;
}

// Anchors are fractions of the parent, from (0, 0) at the bottom left to (1, 1) at the top right.
// With equal anchors `size` is the element's own size; with stretched anchors it is added to the
// parent's, so (0, 0) fills the parent.
UiRect& Element(Engine& engine, GameObject& parent, const char* name, glm::vec2 anchorMin,
                glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto& rect = engine.CreateObject(name, &parent).AddComponent<UiRect>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.setPivot(pivot);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return rect;
}

// The heads-up display: the balance in the top left, the restaurant's name on a banner, a hint
// at the bottom, and the floating joystick that any press outside the UI takes.
Joystick& BuildUi(Engine& engine) {
  GameObject& root = engine.CreateObject("Canvas");
  auto& canvas = root.AddComponent<Canvas>();
  // A portrait layout: the offsets and sizes below are chosen for a canvas of 1080 by 1920.
  canvas.referenceResolution = {1080.0f, 1920.0f};

  UiRect& money = Element(engine, root, "Money", {0, 1}, {0, 1}, {0, 1}, {36, -40}, {300, 110});
  money.gameObject().AddComponent<UiImage>().color = kMoneyPanel;
  UiRect& coin = Element(engine, money.gameObject(), "Coin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                         {18, 0}, {80, 80});
  auto& coinImage = coin.gameObject().AddComponent<UiImage>();
  coinImage.icon = "coin";
  coinImage.color = kCoin;
  // Stretched over the panel, then narrowed: 300 - 120 leaves 180, starting at x = 110. That
  // clears the coin, which ends at 18 + 80 = 98, and leaves a margin of 10 on the right.
  UiRect& amount =
      Element(engine, money.gameObject(), "Amount", {0, 0}, {1, 1}, {0, 0.5f}, {110, 0}, {-120, 0});
  auto& amountText = amount.gameObject().AddComponent<UiText>();
  amountText.text = "500";
  amountText.fontSize = 64.0f;
  amountText.horizontalAlign = UiText::HorizontalAlign::Left;

  UiRect& banner =
      Element(engine, root, "Banner", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {520, 96});
  banner.gameObject().AddComponent<UiImage>().color = kBanner;
  UiRect& title = Element(engine, banner.gameObject(), kSkeletonTitleName, {0, 0}, {1, 1},
                          {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& titleText = title.gameObject().AddComponent<UiText>();
  titleText.text = "Sushi Bar";
  titleText.fontSize = 60.0f;
  titleText.color = kBannerText;

  UiRect& hint =
      Element(engine, root, "Hint", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {900, 70});
  auto& hintText = hint.gameObject().AddComponent<UiText>();
  hintText.text = "Drag anywhere to walk";
  hintText.fontSize = 44.0f;
  hintText.color = kHint;

  // The joystick goes back to the caller, which needs it for the walker's handle. Its own rect has
  // no size.
  return Element(engine, root, "Joystick", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0})
      .gameObject()
      .AddComponent<Joystick>();
}

}  // namespace

// Expects an engine in which the room has not been built yet: apart from the event system, each
// object is created without a check for an existing one.
void BuildSkeletonScene(Engine& engine) {
  // The scene's event system comes first, so that the joystick carries each frame's presses
  // before anything reads it; a scene hub built before this may have made it already.
  if (engine.FindObjectOfType<UiEventSystem>() == nullptr) {
    engine.CreateObject("Event System").AddComponent<UiEventSystem>();
  }
  engine.CreateObject("Navigation")
      .AddComponent<NavigationSurface>()
      .SetFloor({kFloor}, kAgentRadius);
  BuildFloor(engine);
  BuildCounter(engine);
  BuildTable(engine, {-3.0f, 0.0f, 1.5f});
  BuildTable(engine, {3.0f, 0.0f, 0.5f});
  BuildTable(engine, {-2.5f, 0.0f, -4.5f});
  BuildPlant(engine, {-4.9f, 0.0f, 9.0f});
  BuildPlant(engine, {4.9f, 0.0f, 9.0f});
  BuildPlant(engine, {4.9f, 0.0f, -6.8f});

  GameObject& player = BuildPlayer(engine);
  auto& agent = player.AddComponent<NavAgent>();
  agent.radius = kAgentRadius;
  auto& walker = player.AddComponent<SkeletonWalker>();
  walker.agent = Handle<NavAgent>(agent);
  // Picks up the Animator that BuildPlayer added to the root; the walker needs that one, since its
  // controller declares the "Movement" flag.
  walker.animator = Handle<Animator>(player.GetComponent<Animator>());
  // The UI is built at this point because the walker needs its joystick.
  walker.joystick = Handle<Joystick>(BuildUi(engine));

  GameObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.AddComponent<Camera>();
  auto& follow = cameraObject.AddComponent<FollowCamera>();
  // A little lower than straight down, so that faces show.
  follow.offset = {0.0f, 12.0f, -10.0f};
  // The pitch follows from the offset: 12 up and 10 back gives atan2(12, 10), about 50.2 degrees,
  // which aims the view straight at the target. Change the two together, or the player drifts from
  // the middle of the picture.
  follow.eulerAngles = {glm::degrees(std::atan2(12.0f, 10.0f)), 0.0f, 0.0f};
  follow.SetTarget(player);
}

}  // namespace sushi
