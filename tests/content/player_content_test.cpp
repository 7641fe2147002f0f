/*
 * Checks that the player's content is built as its data says. Most tests take the basic data,
 * change the one part under test, build the content from it, instantiate a template in the engine
 * and inspect the resulting objects by child name, component and local position. The splash tests
 * also step time to see the objects disappear again. The animator controller is checked on its
 * own, without an engine, and the fish counter's panel is built by a function call instead of from
 * a template.
 */
#include "content/looks/player_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/backpack.h"
#include "actors/movement.h"
#include "actors/player.h"
#include "actors/player_splash.h"
#include "actors/player_upgrader.h"
#include "content/looks/fish_counter_panel.h"
#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;
using Mesh = MeshRenderer::Mesh;
using Pose = MeshRenderer::PosePart;

// The children of `parent` that carry `name`, in order.
std::vector<GameObject*> Children(const GameObject& parent, const std::string& name) {
  // Looks at direct children only; grandchildren, such as a hand below an arm, need a second call
  // on their own parent.
  std::vector<GameObject*> found;
  for (Transform* child : parent.transform().children()) {
    if (child->gameObject().name() == name) found.push_back(&child->gameObject());
  }
  return found;
}

// For names that must occur exactly once. A duplicate is recorded as a failure and the first match
// is used. With no match there is nothing to return a reference to, so the exception ends the
// test; ASSERT can't be used here, as it needs a function that returns void.
GameObject& Child(const GameObject& parent, const std::string& name) {
  const std::vector<GameObject*> found = Children(parent, name);
  EXPECT_EQ(found.size(), 1u) << "one " << name << " under " << parent.name();
  if (found.empty()) throw std::runtime_error("no " + name + " under " + parent.name());
  return *found.front();
}

// The smallest data the tests share. The figure, backpack model, rope, splash and fish are left at
// their defaults, so a test that needs something particular sets it on its own copy. The rope
// height of 6 is used again in the rope test's sum.
PlayerData Data() {
  PlayerData data;
  data.capacity = 8;
  data.ropeHeight = 6.0f;
  data.agent.radius = 0.35f;
  data.costumes = {{0, {ModelPart{}}}, {2, {ModelPart{}, ModelPart{}}}};
  data.uniform = {ModelPart{}, ModelPart{}};
  return data;
}

// Flags, triggers and states are looked up by text, so a renamed one would only show up at run
// time. A lookup gives an index, and a negative one means the name is missing.
TEST(PlayerContent, ControllerCarriesTheNamesTheGameUses) {
  const PlayerContent content(Data());
  const AnimatorController& controller = *content.controller;
  EXPECT_TRUE(controller.Problems().empty());
  EXPECT_GE(controller.FindFlag("Movement"), 0);
  EXPECT_GE(controller.FindFlag("Carry"), 0);
  EXPECT_GE(controller.FindTrigger("Water Jump"), 0);
  // The lookups below use layer 1, so it has to exist before the test goes on.
  ASSERT_GE(controller.layers.size(), 2u);
  EXPECT_GE(controller.FindState(1, "Jump"), 0);
  EXPECT_GE(controller.FindState(1, "Go Up"), 0);
  EXPECT_LT(controller.FindState(0, "Jump"), 0) << "jumps play above the base layer";
}

class PlayerTemplate : public EngineTest {};

// Gives two parts and a nested one their own values and finds each value again on the built
// objects, which shows that the data's tree becomes a tree of objects below the pivot.
TEST_F(PlayerTemplate, FigureIsBuiltFromItsModelWithPosesShadowAndChildren) {
  PlayerData data = Data();
  data.figure = {
      {.name = "Body",
       .mesh = Mesh::Capsule,
       .pose = Pose::Body,
       .castsBlobShadow = true,
       .blobShadowRadius = 0.6f},
      {.name = "Arm",
       .mesh = Mesh::Capsule,
       .position = {0.4f, 0.9f, 0},
       .pose = Pose::RightArm,
       .children = {{.name = "Hand", .mesh = Mesh::Sphere, .position = {0, -1, 0}}}},
  };
  const PlayerContent content(data);
  // The figure's parts hang below the pivot, not directly below the player's root object.
  GameObject& pivot = *engine.Instantiate(content.playerTemplate).GetComponent<Player>()->pivot;

  const MeshRenderer& body = *Child(pivot, "Body").GetComponent<MeshRenderer>();
  EXPECT_EQ(body.posePart, Pose::Body);
  EXPECT_TRUE(body.castsBlobShadow);
  EXPECT_EQ(body.blobShadowRadius, 0.6f);
  GameObject& arm = Child(pivot, "Arm");
  EXPECT_EQ(arm.transform().localPosition(), glm::vec3(0.4f, 0.9f, 0));
  EXPECT_EQ(arm.GetComponent<MeshRenderer>()->posePart, Pose::RightArm);
  EXPECT_FALSE(arm.GetComponent<MeshRenderer>()->castsBlobShadow);
  const MeshRenderer& hand = *Child(arm, "Hand").GetComponent<MeshRenderer>();
  EXPECT_EQ(hand.mesh, Mesh::Sphere);
  EXPECT_EQ(hand.posePart, Pose::None) << "it moves with its arm";
  // Local to the arm, so the offset is the one in the data, without the arm's own position added.
  EXPECT_EQ(hand.transform().localPosition(), glm::vec3(0, -1, 0));
}

// The game's own figure has every pose part once, hands on the arms and the face on the head.
TEST_F(PlayerTemplate, DefaultFigureIsReadyToBePosed) {
  const PlayerContent content(Data());
  GameObject& pivot = *engine.Instantiate(content.playerTemplate).GetComponent<Player>()->pivot;
  // Counts the pose parts among the pivot's direct children. A pose that never occurs reads as 0
  // from the map and fails the check for exactly one.
  std::map<Pose, int> poses;
  for (Transform* child : pivot.transform().children()) {
    if (const auto* renderer = child->gameObject().GetComponent<MeshRenderer>()) {
      ++poses[renderer->posePart];
    }
  }
  for (Pose pose :
       {Pose::Body, Pose::Head, Pose::LeftArm, Pose::RightArm, Pose::LeftLeg, Pose::RightLeg}) {
    EXPECT_EQ(poses[pose], 1) << "pose part " << static_cast<int>(pose);
  }
  EXPECT_TRUE(Child(pivot, "Body").GetComponent<MeshRenderer>()->castsBlobShadow);
  for (GameObject* arm : Children(pivot, "Arm")) EXPECT_EQ(Children(*arm, "Hand").size(), 1u);
  GameObject& head = Child(pivot, "Head");
  EXPECT_EQ(Children(head, "Hair").size(), 1u);
  EXPECT_EQ(Children(head, "Eye").size(), 2u);
}

// The tank is the second part here, behind a lid, so taking simply the first part of the model
// would fail. Only the tank gets the blend shapes that show how full the backpack is.
TEST_F(PlayerTemplate, BackpackFillsTheTankWhereverItIsInTheModel) {
  PlayerData data = Data();
  data.backpack.position = {0, 0.9f, -0.3f};
  data.backpack.model = {{.name = "Lid", .mesh = Mesh::Box},
                         {.name = "Tank", .mesh = Mesh::Cylinder, .color = {0, 0, 1, 0.5f}}};
  const PlayerContent content(data);
  const Backpack& backpack =
      *engine.Instantiate(content.playerTemplate).GetComponent<Player>()->backpack;
  EXPECT_EQ(backpack.transform().localPosition(), glm::vec3(0, 0.9f, -0.3f));
  // Guards the dereferences below, which would otherwise crash when no tank was found.
  ASSERT_TRUE(backpack.mesh);
  EXPECT_EQ(backpack.mesh->gameObject().name(), "Tank");
  EXPECT_EQ(backpack.mesh->gameObject().GetComponent<MeshRenderer>()->mesh, Mesh::Cylinder);
  EXPECT_EQ(backpack.mesh->FindShape("Fill"), 0);
  EXPECT_EQ(Child(backpack.gameObject(), "Lid").GetComponent<BlendShapes>(), nullptr);
  // Compares addresses: the point has to be this backpack's own child in the instantiated copy,
  // not the one in the template.
  EXPECT_EQ(backpack.fishPreferences.point.get(), &Child(backpack.gameObject(), "Fish Point"));
}

TEST_F(PlayerTemplate, RopeHangsFromAboveTheHeadInItsColour) {
  PlayerData data = Data();
  data.rope = {.color = {1, 0, 0, 1}, .headHeight = 1.5f};
  const PlayerContent content(data);
  const GameObject& rope = *engine.Instantiate(content.playerTemplate).GetComponent<Player>()->rope;
  // The head height from this test plus the rope height from the shared data: 1.5 + 6 = 7.5 above
  // the player's origin.
  EXPECT_EQ(rope.transform().localPosition(), glm::vec3(0, 1.5f + 6.0f, 0));
  EXPECT_EQ(Child(rope, "Line").GetComponent<MeshRenderer>()->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(PlayerTemplate, BackpackFishIsBuiltFromItsModel) {
  PlayerData data = Data();
  data.backpackFish = {{.name = "Fin", .mesh = Mesh::Cone, .rotation = {0, 90, 0}}};
  const PlayerContent content(data);
  GameObject& fish = engine.Instantiate(content.backpackFishTemplate);
  // The model is built at full size, since its scale is set later by the backpack that holds it.
  EXPECT_EQ(fish.transform().localScale(), glm::vec3(1.0f)) << "the backpack scales it";
  EXPECT_EQ(Child(fish, "Fin").GetComponent<MeshRenderer>()->mesh, Mesh::Cone);
}

// One splash to try. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct SplashCase {
  const char* name;
  int droplets;
  float lifetimeSeconds;
};

class Splash : public EngineTest, public ::testing::WithParamInterface<SplashCase> {};

// Checks the droplets' number and colour, the settings handed to the flight, and that the splash
// lasts as long as its data says. With 0 droplets the loop has nothing to check, but the ring must
// still be there.
TEST_P(Splash, ThrowsItsDropletsAndLastsItsLifetime) {
  PlayerData data = Data();
  data.splash.droplets = GetParam().droplets;
  data.splash.lifetimeSeconds = GetParam().lifetimeSeconds;
  data.splash.color = {0, 1, 0, 0.5f};
  data.splash.reach = 1.5f;
  data.splash.height = 0.25f;
  const PlayerContent content(data);
  // Taken before the splash exists, so reaching this number again means that its root, ring and
  // droplets have all gone.
  const std::size_t before = engine.objects().size();
  GameObject& splash = engine.Instantiate(content.splashTemplate);
  const std::vector<GameObject*> droplets = Children(splash, "Droplet");
  ASSERT_EQ(droplets.size(), static_cast<std::size_t>(GetParam().droplets));
  for (GameObject* droplet : droplets) {
    EXPECT_EQ(droplet->GetComponent<MeshRenderer>()->color, data.splash.color);
  }
  EXPECT_EQ(Child(splash, "Ring").GetComponent<MeshRenderer>()->color, data.splash.color);
  const PlayerSplash& flight = *splash.GetComponent<PlayerSplash>();
  EXPECT_EQ(flight.reach, 1.5f);
  EXPECT_EQ(flight.height, 0.25f);

  // Looks 0.1 seconds before and after the end: a lifetime of 0.6 is checked at 0.5 and 0.7, one
  // of 1.5 at 1.4 and 1.6.
  StepSeconds(GetParam().lifetimeSeconds - 0.1);
  EXPECT_GT(engine.objects().size(), before) << "still flying";
  StepSeconds(0.2);
  EXPECT_EQ(engine.objects().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Splash,
                         ::testing::Values(SplashCase{"AsTheGameHasIt", 8, 0.6f},
                                           SplashCase{"OnlyTheRing", 0, 0.6f},
                                           SplashCase{"FewAndSlow", 3, 1.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Uses the default splash settings, at a given position. It must still be there after 0.3 seconds
// and be gone after 0.8 in all.
TEST_F(PlayerTemplate, SplashClearsItselfAway) {
  const PlayerContent content(Data());
  const std::size_t before = engine.objects().size();
  engine.Instantiate(content.splashTemplate, {1, -0.2f, 1}, glm::quat(1, 0, 0, 0));
  StepSeconds(0.3);
  EXPECT_GT(engine.objects().size(), before);
  StepSeconds(0.5);
  EXPECT_EQ(engine.objects().size(), before);
}

// The counter's looks: the panel's colours and each kind's row, its icon kept inside the row.
TEST_F(PlayerTemplate, FishCounterTakesItsLooksFromTheData) {
  FishCounterSettings looks;
  looks.rowHeight = 60.0f;
  looks.rowWidth = 180.0f;
  looks.iconInset = 5.0f;
  looks.panelColor = {0.1f, 0.2f, 0.3f, 0.4f};
  looks.iconColor = {1, 0.5f, 0, 1};
  looks.textColor = {0, 0, 0, 1};
  // The looks are the third argument, so the camera settings are passed at their defaults to reach
  // it.
  const PlayerContent content(Data(), CameraSettings{}, looks);

  GameObject& row = engine.Instantiate(content.fishCounterRowTemplate);
  // The height comes out 8 below the 60 given, which still leaves room for the icon's 50.
  EXPECT_EQ(row.GetComponent<UiRect>()->sizeDelta(), glm::vec2(180.0f, 52.0f));
  const UiRect& icon = *Child(row, "Icon").GetComponent<UiRect>();
  // The inset is taken off on both sides: 60 - 2 * 5 = 50. The icon's centre then lies 5 + 50 / 2
  // = 30 from the row's left end.
  EXPECT_EQ(icon.sizeDelta(), glm::vec2(50.0f));
  EXPECT_EQ(icon.anchoredPosition(), glm::vec2(30.0f, 0.0f)) << "5 in from the row's left end";
  EXPECT_EQ(Child(row, "Count").GetComponent<UiText>()->color, glm::vec4(0, 0, 0, 1));

  GameObject& canvas = engine.CreateObject("Canvas");
  // The panel is built straight onto a plain object that serves as the canvas. The counter and its
  // capacity text are found by name, while the icon's point comes back in the returned struct.
  const FishCounterPanel panel = BuildFishCounterPanel(canvas, content);
  const GameObject& counter = Child(canvas, kFishCounterName);
  EXPECT_EQ(counter.GetComponent<UiImage>()->color, looks.panelColor);
  EXPECT_EQ(panel.counterPoint->GetComponent<UiImage>()->color, looks.iconColor);
  EXPECT_EQ(Child(counter, "Capacity").GetComponent<UiText>()->color, looks.textColor);
}

}  // namespace
}  // namespace sushi
