#include "content/looks/player_templates.h"

#include <cassert>
#include <string>

#include <fmt/format.h>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "actors/player_splash.h"
#include "actors/player_upgrader.h"
#include "content/looks/station_models.h"
#include "economy/purchaser.h"
#include "fishing/fish_item.h"
#include "interaction/interactor.h"
#include "interaction/put.h"
#include "logistics/carrier.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

using Mesh = MeshRenderer::Mesh;

// The point the backpack's fish figures swim about, in the backpack's space.
constexpr glm::vec3 kFishPoint{0.0f};
constexpr float kDropletRing = 0.3f;  // how far out the droplets start
constexpr float kDropletSize = 0.22f;
// The carried pile rests on the hands held out in front of the chest.
constexpr glm::vec3 kHandsPoint{0.0f, 0.86f, 0.5f};
// What the player's body takes up for zones and stacks.
const TriggerVolume::Sphere kReach{{0.0f, 0.5f, 0.0f}, 0.3f};
// The purchaser's volume, about the player's feet: the player pays into a field once its centre
// is this close to the field's edge, so standing on the field's rim is enough.
constexpr float kPurchaseReach = 0.2f;
constexpr const char* kPurchaseName = "Purchase Reach";

GameObject& Group(GameObject& parent, const std::string& name, glm::vec3 position) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.transform().setLocalPosition(position);
  return object;
}

std::shared_ptr<const AnimatorController> MakeController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", false}, {"Carry", false}};
  controller->triggers = {"Water Jump"};
  AnimatorController::Layer base;
  base.name = "Base";
  base.states = {
      {"Idle", 2.0f, true, {}}, {"Walk", 0.6f, true, {}}, {"Water Jump", 0.75f, false, {}}};
  base.transitions = {{"", "Water Jump", {}, "Water Jump", false, 0.1f},
                      {"Water Jump", "Idle", {}, "", true, 0.2f},
                      {"Idle", "Walk", {{"Movement", true}}, "", false, 0.1f},
                      {"Walk", "Idle", {{"Movement", false}}, "", false, 0.15f}};
  // The upper layer plays the jumps over whatever the base layer does.
  AnimatorController::Layer actions;
  actions.name = "Actions";
  actions.states = {
      {"Empty", 1.0f, true, {}}, {"Jump", 0.65f, false, {}}, {"Go Up", 1.0f, true, {}}};
  actions.transitions = {{"Jump", "Empty", {}, "", true, 0.1f}};
  controller->layers = {base, actions};
  return controller;
}

Backpack& BuildBackpack(GameObject& pivot, const PlayerContent& content) {
  const PlayerData::Backpack& data = content.data().backpack;
  GameObject& root = Group(pivot, kBackpackName, data.position);
  GameObject* tank = nullptr;
  for (const ModelPart& part : data.model) {
    GameObject& piece = BuildPart(root, part);
    if (part.name == kTankName) tank = &piece;
  }
  assert(tank != nullptr && "PlayerData::backpack needs a part named Tank (the reader checks it)");
  Backpack& backpack = root.AddComponent<Backpack>();
  if (tank != nullptr) {
    backpack.mesh =
        Handle<BlendShapes>(tank->AddComponent<BlendShapes>(std::vector<std::string>{"Fill"}));
  }
  backpack.fishPreferences.figure = &content.backpackFishTemplate;
  backpack.fishPreferences.point = Handle<GameObject>(Group(root, "Fish Point", kFishPoint));
  backpack.fishPreferences._radius = content.data().backpackRadius;
  return backpack;
}

// Each set is one object holding its parts, so that it can be switched on and off whole.
void BuildCostumes(GameObject& pivot, const PlayerData& data, PlayerUpgrader& upgrader) {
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
    GameObject& holder = Group(pivot, "Outfit", part.position);
    ModelPart shape = part;
    shape.position = glm::vec3(0.0f);
    if (shape.name.empty()) shape.name = "Outfit Part";
    BuildPart(holder, shape);
    player.uniform.emplace_back(holder);
  }
}

// Hangs from above the head; its y scale is its length, pulled in to 0.
GameObject& BuildRope(GameObject& root, const PlayerData::Rope& data, float length) {
  GameObject& rope = Group(root, kRopeName, {0, data.headHeight + length, 0});
  BuildPart(rope, Part("Line", Mesh::Cylinder, {0, -0.5f, 0}, {0.05f, 1.0f, 0.05f}, data.color));
  return rope;
}

// The carrier with its pile of trays in the hands, the interaction side with its bar, and the
// docking side, on one trigger sphere.
void BuildHands(GameObject& root, GameObject& pivot, Player& player) {
  Carrier& carrier = root.AddComponent<Carrier>();
  Interactor& interactor = root.AddComponent<Interactor>();
  interactor._bar = &station_models::InteractBar();
  interactor._notice = &station_models::InteractNotice();
  Put& put = root.AddComponent<Put>();
  put.unit = Handle<Unit>(player);
  root.AddComponent<TriggerVolume>(kReach);
  GameObject& hands = Group(pivot, kHandsName, kHandsPoint);
  TrayStack& pile = hands.AddComponent<TrayStack>();
  pile.tray = &station_models::Tray();
  pile.pivot = Handle<GameObject>(hands);
  carrier.trayStack = Handle<TrayStack>(pile);
  player.carrier = Handle<Carrier>(carrier);
  player.interactor = Handle<Interactor>(interactor);
}

void BuildPlayer(GameObject& root, const PlayerContent& content) {
  const PlayerData& data = content.data();
  NavAgent& agent = root.AddComponent<NavAgent>();
  static_cast<NavAgentSettings&>(agent) = data.agent;
  Animator& animator = root.AddComponent<Animator>(content.controller);
  Movement& movement = root.AddComponent<Movement>();
  Player& player = root.AddComponent<Player>();
  PlayerUpgrader& upgrader = root.AddComponent<PlayerUpgrader>();
  // The purchaser's own small sphere on an object of its own: the hands' larger sphere on the root
  // would otherwise report every field to it too.
  GameObject& purse = Group(root, kPurchaseName, {0, 0, 0});
  purse.AddComponent<TriggerVolume>(TriggerVolume::Sphere{{0.0f, 0.2f, 0.0f}, kPurchaseReach});
  Purchaser& purchaser = purse.AddComponent<Purchaser>();
  purchaser._priceNotice = &station_models::PriceNotice();

  GameObject& pivot = Group(root, kPlayerPivotName, {0, 0, 0});
  BuildModel(pivot, data.figure);
  player.backpack = Handle<Backpack>(BuildBackpack(pivot, content));
  BuildCostumes(pivot, data, upgrader);
  BuildOutfit(pivot, data, player);

  player.pivot = Handle<GameObject>(pivot);
  player.animator = Handle<Animator>(animator);
  player.movementPreference = data.movement;
  player.capacity = data.capacity;
  player.movement = Handle<Movement>(movement);
  player.purchaser = Handle<Purchaser>(purchaser);
  player.agent = Handle<NavAgent>(agent);
  player.waterSplash = &content.splashTemplate;
  player.rope = Handle<GameObject>(BuildRope(root, data.rope, data.ropeHeight));
  player.defRopeHeight = data.ropeHeight;
  BuildHands(root, pivot, player);
}

void BuildSplash(GameObject& root, const PlayerData::Splash& data) {
  for (int i = 0; i < data.droplets; ++i) {
    const float angle =
        glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(data.droplets));
    BuildPart(root, Part("Droplet", Mesh::Sphere,
                         {std::sin(angle) * kDropletRing, 0.1f, std::cos(angle) * kDropletRing},
                         glm::vec3(kDropletSize), data.color));
  }
  BuildPart(root, Part("Ring", Mesh::Cylinder, {0, 0, 0}, {1.0f, 0.03f, 1.0f}, data.color));
  PlayerSplash& splash = root.AddComponent<PlayerSplash>();
  splash.lifetimeSeconds = data.lifetimeSeconds;
  splash.reach = data.reach;
  splash.height = data.height;
}

// A row hangs from its top-left corner; the counter's layout stacks the rows.
void BuildCounterRow(GameObject& root, const FishCounterSettings& data) {
  const float rowHeight = data.rowHeight;
  UiRect& rect = root.AddComponent<UiRect>();
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.setPivot({0.0f, 1.0f});
  rect.setSizeDelta({data.rowWidth, rowHeight - 8.0f});
  FishItem& item = root.AddComponent<FishItem>();

  GameObject& icon = root.engine().CreateObject("Icon", &root);
  UiRect& iconRect = icon.AddComponent<UiRect>();
  iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  const float iconSize = rowHeight - 2.0f * data.iconInset;
  iconRect.setSizeDelta(glm::vec2(iconSize));
  iconRect.setAnchoredPosition({iconSize * 0.5f + data.iconInset, 0.0f});
  UiImage& image = icon.AddComponent<UiImage>();
  image.isRaycastTarget = false;
  item.image = Handle<UiImage>(image);

  GameObject& count = root.engine().CreateObject("Count", &root);
  UiRect& countRect = count.AddComponent<UiRect>();
  countRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  countRect.setSizeDelta({-rowHeight, 0.0f});
  countRect.setAnchoredPosition({rowHeight * 0.5f, 0.0f});
  UiText& text = count.AddComponent<UiText>();
  text.fontSize = rowHeight * 0.6f;
  text.color = data.textColor;
  text.horizontalAlign = UiText::HorizontalAlign::Left;
  item.text = Handle<UiText>(text);
}

}  // namespace

PlayerContent::PlayerContent(PlayerData data, CameraSettings camera,
                             FishCounterSettings fishCounter)
    : controller(MakeController()),
      data_(std::move(data)),
      camera_(camera),
      fishCounter_(fishCounter) {
  playerTemplate = Prefab{kPlayerName, [this](GameObject& root) { BuildPlayer(root, *this); }};
  splashTemplate =
      Prefab{"Water Splash", [this](GameObject& root) { BuildSplash(root, data_.splash); }};
  // The figure's root rests at scale 1: the backpack scales figures between 0 and 1.
  backpackFishTemplate =
      Prefab{"Backpack Fish", [this](GameObject& root) { BuildModel(root, data_.backpackFish); }};
  fishCounterRowTemplate =
      Prefab{"Fish Counter Row", [this](GameObject& root) { BuildCounterRow(root, fishCounter_); }};
}

}  // namespace sushi
