/*
 * Builds in code the player, its water splash, the fish in its backpack and a row of the fish
 * counter. The PlayerContent constructor only wraps the builder functions in prefabs; a builder
 * works on the root object it is handed, adding components and children to it. BuildPlayer adds
 * the components first, then the visible parts under a pivot, and joins them with handles. Players
 * hold pointers to the splash and backpack fish templates, and two prefabs capture the
 * PlayerContent itself, so it must outlive their use and stay at one address.
 */
#include "content/player_content.h"

#include <string>

#include <fmt/format.h>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "actors/player_upgrader.h"
#include "content/player_splash.h"
#include "fishing/fish_item.h"
#include "platform/animator.h"
#include "platform/blend_shapes.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_agent.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"

namespace sushi {

namespace {

using Mesh = MeshRenderer::Mesh;
using Part = MeshRenderer::PosePart;

// The player wears a coral-red jacket that nothing else in the restaurant wears.
constexpr glm::vec4 kJacket{0.93f, 0.3f, 0.24f, 1.0f};
// These colours, and the shapes that use them, match the default models in player_data.cpp, so a
// change to the look belongs in both places.
constexpr glm::vec4 kTrousers{0.2f, 0.22f, 0.33f, 1.0f};
constexpr glm::vec4 kSkin{0.99f, 0.82f, 0.68f, 1.0f};
constexpr glm::vec4 kHair{0.24f, 0.15f, 0.11f, 1.0f};
constexpr glm::vec4 kEyes{0.16f, 0.12f, 0.12f, 1.0f};
// The backpack is a see-through tank, so the catch shows swimming inside.
constexpr glm::vec4 kTank{0.6f, 0.85f, 0.95f, 0.45f};
constexpr glm::vec4 kStraps{0.3f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kBackpackFish{1.0f, 0.6f, 0.3f, 1.0f};
constexpr glm::vec4 kRope{0.72f, 0.58f, 0.38f, 1.0f};
constexpr glm::vec4 kSpray{0.85f, 0.95f, 1.0f, 0.9f};
constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};

// The rope hangs from this high above the feet, down to the head when lowered.
constexpr float kHeadHeight = 1.7f;
constexpr int kDroplets = 8;

// Position and scale are local, so a piece placed under another piece is also stretched by that
// parent's scale. Pieces that only ride on a limb, such as hands and eyes, keep Part::None.
GameObject& Piece(GameObject& parent, const std::string& name, Mesh mesh, glm::vec3 position,
                  glm::vec3 scale, glm::vec4 color, Part part = Part::None) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.transform().setLocalPosition(position);
  object.transform().setLocalScale(scale);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.color = color;
  renderer.posePart = part;
  return object;
}

// A group has no mesh and keeps its scale as created, so it can carry pieces without distorting
// them.
GameObject& Group(GameObject& parent, const std::string& name, glm::vec3 position) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.transform().setLocalPosition(position);
  return object;
}

// States and transitions are tied together by name only, so renaming a state means changing each
// transition that mentions it. PlayerContent makes one controller and hands the same const object
// to the Animator of each player it builds.
std::shared_ptr<const AnimatorController> MakeController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", false}, {"Carry", false}};
  controller->triggers = {"Water Jump"};
  AnimatorController::Layer base;
  base.name = "Base";
  base.states = {
      {"Idle", 2.0f, true, {}}, {"Walk", 0.6f, true, {}}, {"Water Jump", 0.75f, false, {}}};
  // Idle and Walk follow the Movement flag in both directions, while Water Jump goes back to Idle
  // without looking at a flag.
  base.transitions = {{"", "Water Jump", {}, "Water Jump", false, 0.1f},
                      {"Water Jump", "Idle", {}, "", true, 0.2f},
                      {"Idle", "Walk", {{"Movement", true}}, "", false, 0.1f},
                      {"Walk", "Idle", {{"Movement", false}}, "", false, 0.15f}};
  // The upper layer plays the jumps over whatever the base layer does.
  AnimatorController::Layer actions;
  actions.name = "Actions";
  actions.states = {
      {"Empty", 1.0f, true, {}}, {"Jump", 0.65f, false, {}}, {"Go Up", 1.0f, true, {}}};
  // No transition leads into Jump or Go Up, and none leaves Go Up, so starting those states and
  // ending Go Up is left to the code that drives the animator.
  actions.transitions = {{"Jump", "Empty", {}, "", true, 0.1f}};
  controller->layers = {base, actions};
  return controller;
}

// Negative x is the left side and positive z the front, where the eyes are. The limbs, body and
// head hang directly from the pivot, each with its own pose part.
void BuildFigure(GameObject& pivot) {
  for (float side : {-1.0f, 1.0f}) {
    Piece(pivot, "Leg", Mesh::Capsule, {0.13f * side, 0.26f, 0}, {0.2f, 0.22f, 0.2f}, kTrousers,
          side < 0 ? Part::LeftLeg : Part::RightLeg);
  }
  GameObject& body =
      Piece(pivot, "Body", Mesh::Capsule, {0, 0.8f, 0}, {0.56f, 0.32f, 0.44f}, kJacket, Part::Body);
  // Piece returns the object, so its renderer is fetched again; it cannot be null here because
  // Piece has just added one.
  auto& bodyRenderer = *body.GetComponent<MeshRenderer>();
  bodyRenderer.castsBlobShadow = true;
  bodyRenderer.blobShadowRadius = 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm =
        Piece(pivot, "Arm", Mesh::Capsule, {0.36f * side, 0.88f, 0}, {0.16f, 0.2f, 0.16f}, kJacket,
              side < 0 ? Part::LeftArm : Part::RightArm);
    // The hand's scale undoes the arm's.
    Piece(arm, "Hand", Mesh::Sphere, {0, -1.05f, 0}, {0.9f, 0.72f, 0.9f}, kSkin);
  }
  GameObject& head =
      Piece(pivot, "Head", Mesh::Sphere, {0, 1.38f, 0.02f}, {0.52f, 0.5f, 0.5f}, kSkin, Part::Head);
  Piece(head, "Hair", Mesh::Sphere, {0, 0.1f, -0.05f}, {1.06f, 0.86f, 1.0f}, kHair);
  for (float side : {-1.0f, 1.0f}) {
    Piece(head, "Eye", Mesh::Sphere, {0.17f * side, 0.02f, 0.45f}, {0.1f, 0.14f, 0.06f}, kEyes);
  }
}

// The root sits at negative z, behind the back. The Fill shape goes on the tank alone, so the lid
// and straps keep their form. The fish template is kept by pointer and belongs to the content.
Backpack& BuildBackpack(GameObject& pivot, const PlayerContent& content) {
  GameObject& root = Group(pivot, kBackpackName, {0, 0.86f, -0.34f});
  GameObject& tank = Piece(root, "Tank", Mesh::Box, {0, 0, 0}, {0.46f, 0.54f, 0.28f}, kTank);
  Piece(root, "Lid", Mesh::Box, {0, 0.29f, 0}, {0.48f, 0.06f, 0.3f}, kStraps);
  for (float side : {-1.0f, 1.0f}) {
    Piece(root, "Strap", Mesh::Box, {0.15f * side, 0.05f, 0.15f}, {0.06f, 0.5f, 0.04f}, kStraps);
  }
  Backpack& backpack = root.AddComponent<Backpack>();
  backpack.mesh =
      Handle<BlendShapes>(tank.AddComponent<BlendShapes>(std::vector<std::string>{"Fill"}));
  backpack.fishPreferences.figure = &content.backpackFishTemplate;
  backpack.fishPreferences.point = Handle<GameObject>(Group(root, "Fish Point", {0, 0, 0}));
  backpack.fishPreferences._radius = content.data().backpackRadius;
  return backpack;
}

// Each set is one object holding its parts, so that it can be switched on and off whole.
void BuildCostumes(GameObject& pivot, const PlayerData& data, PlayerUpgrader& upgrader) {
  // Costumes with the same level stay separate entries, each with its own object.
  for (const PlayerData::Costume& costume : data.costumes) {
    GameObject& set = Group(pivot, fmt::format("Costume {}", costume.level), {0, 0, 0});
    BuildModel(set, costume.model);
    upgrader.playerCostume.push_back({costume.level, {Handle<GameObject>(set)}});
  }
}

// Each outfit piece is a holder at scale 1 (the outfit tweens it between 0 and 1) with the part's
// own shape below it.
void BuildOutfit(GameObject& pivot, const PlayerData& data, Player& player) {
  for (const ModelPart& part : data.uniform) {
    // The position goes on the holder and the rotation and scale on the shape, so tweening the
    // holder shrinks the part towards its own place and not towards the pivot's origin.
    GameObject& holder = Group(pivot, "Outfit", part.position);
    GameObject& shape = Piece(holder, "Outfit Part", part.mesh, {0, 0, 0}, part.scale, part.color);
    shape.transform().setLocalEulerAngles(part.rotation);
    player.uniform.emplace_back(holder);
  }
}

// Hangs from above the head; its y scale is its length, pulled in to 0.
GameObject& BuildRope(GameObject& root, float length) {
  // For a length of 3 the top is at 1.7 + 3 = 4.7, and a y scale of 3 brings the lower end back to
  // 1.7. The line is centred half a unit below the group's origin, so scaling the group moves the
  // lower end and leaves the top fixed.
  GameObject& rope = Group(root, kRopeName, {0, kHeadHeight + length, 0});
  Piece(rope, "Line", Mesh::Cylinder, {0, -0.5f, 0}, {0.05f, 1.0f, 0.05f}, kRope);
  return rope;
}

// The references taken here are used after further components are added, so components must not
// move in memory. Their fields are filled in only after AddComponent returns.
void BuildPlayer(GameObject& root, const PlayerContent& content) {
  const PlayerData& data = content.data();
  NavAgent& agent = root.AddComponent<NavAgent>();
  agent.speed = data.agent.speed;
  agent.angularSpeed = data.agent.angularSpeed;
  agent.acceleration = data.agent.acceleration;
  agent.radius = data.agent.radius;
  agent.stoppingDistance = data.agent.stoppingDistance;
  Animator& animator = root.AddComponent<Animator>(content.controller);
  Movement& movement = root.AddComponent<Movement>();
  Player& player = root.AddComponent<Player>();
  PlayerUpgrader& upgrader = root.AddComponent<PlayerUpgrader>();

  GameObject& pivot = Group(root, kPlayerPivotName, {0, 0, 0});
  BuildFigure(pivot);
  player.backpack = Handle<Backpack>(BuildBackpack(pivot, content));
  // Writes into the upgrader, which therefore has to be added before the figure is dressed.
  BuildCostumes(pivot, data, upgrader);
  BuildOutfit(pivot, data, player);

  player.pivot = Handle<GameObject>(pivot);
  player.animator = Handle<Animator>(animator);
  player.movementPreference = data.movement;
  player.capacity = data.capacity;
  player.movement = Handle<Movement>(movement);
  player.agent = Handle<NavAgent>(agent);
  player.waterSplash = &content.splashTemplate;
  // The rope hangs from the root, not the pivot, so moving or turning the pivot leaves it in
  // place. The same ropeHeight goes to defRopeHeight, which keeps the player's rope length in step
  // with where the rope is hung.
  player.rope = Handle<GameObject>(BuildRope(root, data.ropeHeight));
  player.defRopeHeight = data.ropeHeight;
}

void BuildSplash(GameObject& root) {
  for (int i = 0; i < kDroplets; ++i) {
    // Eight droplets stand 45 degrees apart on a circle of radius 0.3. For i = 2 the angle is 90
    // degrees, which puts the droplet at x = 0.3, z = 0.
    const float angle = glm::radians(360.0f * static_cast<float>(i) / kDroplets);
    Piece(root, "Droplet", Mesh::Sphere, {std::sin(angle) * 0.3f, 0.1f, std::cos(angle) * 0.3f},
          glm::vec3(0.22f), kSpray);
  }
  Piece(root, "Ring", Mesh::Cylinder, {0, 0, 0}, {1.0f, 0.03f, 1.0f}, kSpray);
  root.AddComponent<PlayerSplash>();
}

// The figure's root rests at scale 1: the backpack scales figures between 0 and 1.
void BuildBackpackFish(GameObject& root) {
  // Rotation and size go on the pieces, never on the root, whose scale the backpack changes.
  // Turning the capsule by 90 degrees about x lays its y axis along z, with the tail at the
  // negative z end.
  GameObject& body =
      Piece(root, "Body", Mesh::Capsule, {0, 0, 0}, {0.07f, 0.045f, 0.07f}, kBackpackFish);
  body.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  GameObject& tail =
      Piece(root, "Tail", Mesh::Cone, {0, 0, -0.07f}, {0.06f, 0.04f, 0.06f}, kBackpackFish);
  tail.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
}

// A row hangs from its top-left corner; the counter's layout stacks the rows.
void BuildCounterRow(GameObject& root, float rowHeight) {
  UiRect& rect = root.AddComponent<UiRect>();
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.setPivot({0.0f, 1.0f});
  rect.setSizeDelta({220.0f, rowHeight - 8.0f});
  FishItem& item = root.AddComponent<FishItem>();

  GameObject& icon = root.engine().CreateObject("Icon", &root);
  UiRect& iconRect = icon.AddComponent<UiRect>();
  iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  iconRect.setSizeDelta(glm::vec2(rowHeight - 16.0f));
  // The sum comes to half the row height: for a row of 60 the icon is 44 wide and its anchored x
  // is 22 + 8 = 30.
  iconRect.setAnchoredPosition({(rowHeight - 16.0f) * 0.5f + 8.0f, 0.0f});
  UiImage& image = icon.AddComponent<UiImage>();
  image.isRaycastTarget = false;
  item.image = Handle<UiImage>(image);

  GameObject& count = root.engine().CreateObject("Count", &root);
  UiRect& countRect = count.AddComponent<UiRect>();
  countRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The anchors stretch over the whole row, so the size is relative to it. With a centred pivot
  // and a row height of 60, the text becomes 60 narrower and moves 30 right, which leaves the left
  // 60 for the icon.
  countRect.setSizeDelta({-rowHeight, 0.0f});
  countRect.setAnchoredPosition({rowHeight * 0.5f, 0.0f});
  UiText& text = count.AddComponent<UiText>();
  text.fontSize = rowHeight * 0.6f;
  text.color = kInk;
  text.horizontalAlign = UiText::HorizontalAlign::Left;
  item.text = Handle<UiText>(text);
}

}  // namespace

PlayerContent::PlayerContent(PlayerData data)
    : controller(MakeController()), data_(std::move(data)) {
  // BuildPlayer reads the data and templates through `this` when a player is built, not now, so it
  // does not matter that the other templates are assigned after this one.
  playerTemplate = Prefab{kPlayerName, [this](GameObject& root) { BuildPlayer(root, *this); }};
  splashTemplate = Prefab{"Water Splash", BuildSplash};
  backpackFishTemplate = Prefab{"Backpack Fish", BuildBackpackFish};
  fishCounterRowTemplate = Prefab{"Fish Counter Row", [this](GameObject& root) {
                                    BuildCounterRow(root, data_.fishCounter.rowHeight);
                                  }};
}

}  // namespace sushi
