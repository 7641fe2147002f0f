/*
 * Turns the values of a CustomerFigure into an animation controller and into the object tree of
 * one customer. The two meet by name: the controller's eat state carries the events Grab and
 * Consume, and BuildCustomer binds those names to the CustomerTrigger it adds. The flags and the
 * trigger must also match the names that Customer and the counters set, so a rename has to reach
 * both sides.
 */
#include "restaurant/customer_figure.h"

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "restaurant/customer.h"
#include "restaurant/customer_trigger.h"

namespace sushi {

namespace {

using Mesh = MeshRenderer::Mesh;
using Pose = MeshRenderer::PosePart;

constexpr glm::vec4 kEyeColor{0.12f, 0.1f, 0.1f, 1.0f};
// The right arm's size: the hand point undoes it, so food and chopsticks keep their own sizes.
constexpr glm::vec3 kArmScale{0.11f, 0.2f, 0.11f};

// Position and scale are in the parent's units, so a piece on a scaled parent is scaled again by
// it.
GameObject& Piece(GameObject& parent, const char* name, Mesh mesh, glm::vec4 color,
                  glm::vec3 position, glm::vec3 scale, Pose pose = Pose::None) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.transform().setLocalPosition(position);
  object.transform().setLocalScale(scale);
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.color = color;
  renderer.posePart = pose;
  return object;
}

// In the head's own units: the head is a sphere 1 across.
void BuildHat(GameObject& head, const CustomerFigure::HatLook& look) {
  const glm::vec4 c = look.color;
  switch (look.hat) {
    case CustomerFigure::Hat::None:
      break;
    case CustomerFigure::Hat::Cap:
      // The head is scaled to 0.36, so a cap 1.02 wide comes out near 0.37. The brim goes towards
      // positive z, the side the eyes are on.
      Piece(head, "Cap", Mesh::Cylinder, c, {0, 0.36f, 0}, {1.02f, 0.32f, 1.02f});
      Piece(head, "Cap Brim", Mesh::Box, c, {0, 0.24f, 0.45f}, {0.8f, 0.06f, 0.5f});
      break;
    case CustomerFigure::Hat::Beanie:
      Piece(head, "Beanie", Mesh::Sphere, c, {0, 0.22f, 0}, {1.06f, 0.78f, 1.06f});
      Piece(head, "Pompom", Mesh::Sphere, c, {0, 0.64f, 0}, glm::vec3(0.26f));
      break;
    case CustomerFigure::Hat::Bowler:
      Piece(head, "Bowler Brim", Mesh::Cylinder, c, {0, 0.3f, 0}, {1.4f, 0.05f, 1.4f});
      Piece(head, "Bowler", Mesh::Sphere, c, {0, 0.46f, 0}, {0.92f, 0.7f, 0.92f});
      break;
  }
}

// Returns a reference into the list or to the fallback, so both must outlive the result; a
// temporary fallback would dangle. Range has to leave out its upper bound: 5 options need an index
// from 0 to 4.
template <class T>
const T& Pick(Random& random, const std::vector<T>& options, const T& fallback) {
  if (options.empty()) return fallback;
  return options[static_cast<std::size_t>(random.Range(0, static_cast<int>(options.size())))];
}

}  // namespace

std::shared_ptr<const AnimatorController> MakeCustomerController(const CustomerFigure& figure) {
  auto controller = std::make_shared<AnimatorController>();
  controller->flags = {{"Movement", false}, {figure.sitFlag, false}};
  controller->triggers = {figure.eatTrigger};
  AnimatorController::Layer base;
  base.name = "Base";
  base.states = {{"Idle", 2.0f, true, {}}, {"Walk", 0.6f, true, {}}, {"Sit", 2.0f, true, {}}};
  // Sit leads only to Idle, so a customer sent walking right after its meal passes through Idle to
  // Walk.
  base.transitions = {{"", "Sit", {{figure.sitFlag, true}}, "", false, 0.1f},
                      {"Sit", "Idle", {{figure.sitFlag, false}}, "", false, 0.1f},
                      {"Idle", "Walk", {{"Movement", true}}, "", false, 0.1f},
                      {"Walk", "Idle", {{"Movement", false}}, "", false, 0.15f}};
  // The meal plays over the seated pose, and to its end: the food is always picked up and eaten.
  AnimatorController::Layer actions;
  actions.name = "Actions";
  // The events are placed as fractions of the length: with the defaults, Grab comes 0.24 s into
  // the 1.6 s and Consume at 1.36 s.
  actions.states = {
      {"Empty", 1.0f, true, {}},
      {"Eat", figure.eatSeconds, false, {{figure.grabAt, "Grab"}, {figure.consumeAt, "Consume"}}}};
  actions.transitions = {{"Empty", "Eat", {}, figure.eatTrigger, false, 0.1f},
                         {"Eat", "Empty", {}, "", true, 0.1f}};
  controller->layers = {base, actions};
  return controller;
}

void BuildCustomer(GameObject& root, const CustomerFigure& figure,
                   std::shared_ptr<const AnimatorController> controller) {
  Engine& engine = root.engine();
  NavAgent& agent = root.AddComponent<NavAgent>();
  // Assigning through the base type copies the navigation settings alone; colours, hats and meal
  // values stay behind.
  static_cast<NavAgentSettings&>(agent) = figure;
  Customer& customer = root.AddComponent<Customer>();
  customer.agent = Handle<NavAgent>(agent);

  GameObject& model = engine.CreateObject("Model", &root);
  Animator& animator = model.AddComponent<Animator>(std::move(controller));
  customer.animator = Handle<Animator>(animator);

  // Named locals, because Pick may return a reference to them and `hat` is still read further
  // down.
  const glm::vec4 fallbackColor{1.0f};
  const CustomerFigure::HatLook bareHead;
  const glm::vec4 shirt = Pick(engine.random(), figure.bodyColors, fallbackColor);
  const CustomerFigure::HatLook& hat = Pick(engine.random(), figure.hats, bareHead);

  GameObject& body =
      Piece(model, "Body", Mesh::Capsule, shirt, {0, 0.95f, 0}, {0.42f, 0.26f, 0.3f}, Pose::Body);
  MeshRenderer& torso = *body.GetComponent<MeshRenderer>();
  torso.castsBlobShadow = true;
  torso.blobShadowRadius = 0.3f;
  GameObject& head = Piece(model, "Head", Mesh::Sphere, figure.skinColor, {0, 1.42f, 0},
                           glm::vec3(0.36f), Pose::Head);
  Piece(head, "Left Eye", Mesh::Sphere, kEyeColor, {-0.17f, 0.05f, 0.45f}, glm::vec3(0.12f));
  Piece(head, "Right Eye", Mesh::Sphere, kEyeColor, {0.17f, 0.05f, 0.45f}, glm::vec3(0.12f));
  BuildHat(head, hat);
  Piece(model, "Left Arm", Mesh::Capsule, shirt, {-0.27f, 1.0f, 0}, kArmScale, Pose::LeftArm);
  GameObject& arm =
      Piece(model, "Right Arm", Mesh::Capsule, shirt, {0.27f, 1.0f, 0}, kArmScale, Pose::RightArm);
  Piece(model, "Left Leg", Mesh::Capsule, figure.legColor, {-0.11f, 0.36f, 0},
        {0.13f, 0.17f, 0.13f}, Pose::LeftLeg);
  Piece(model, "Right Leg", Mesh::Capsule, figure.legColor, {0.11f, 0.36f, 0},
        {0.13f, 0.17f, 0.13f}, Pose::RightLeg);

  // The hand at the arm's lower end, back at world size.
  GameObject& hand = engine.CreateObject("Hand", &arm);
  // One unit down in the arm's units is 0.2 in the model's, which puts the hand at height 1.0 -
  // 0.2 = 0.8.
  hand.transform().setLocalPosition({0, -1.0f, 0});
  hand.transform().setLocalScale(glm::vec3(1.0f) / kArmScale);
  GameObject& sticks = engine.CreateObject("Chopsticks", &hand);
  sticks.transform().setLocalPosition({0, 0, 0.06f});
  for (const float side : {-0.02f, 0.02f}) {
    GameObject& stick = Piece(sticks, "Chopstick", Mesh::Box, figure.chopstickColor,
                              {side, 0, 0.12f}, {0.018f, 0.018f, 0.28f});
    // Gives -3 and 3 degrees, so the two sticks are turned as mirror images.
    stick.transform().setLocalEulerAngles({0, side * 150.0f, 0});
  }
  // The holder is listed, not the two sticks: setChopsticks overwrites the scale with 0 or 1,
  // which would lose a stick's own size.
  customer.chopsticks.emplace_back(sticks);

  CustomerTrigger& trigger = model.AddComponent<CustomerTrigger>();
  trigger.customer = Handle<Customer>(customer);
  trigger.point = Handle<GameObject>(hand);
  // The callbacks keep a handle and look it up at each event, so an event that comes after the
  // trigger is gone does nothing.
  Handle<CustomerTrigger> events(trigger);
  animator.BindEvent("Grab", [events] {
    if (CustomerTrigger* on = events.get()) on->Grab();
  });
  animator.BindEvent("Consume", [events] {
    if (CustomerTrigger* on = events.get()) on->Consume();
  });
}

}  // namespace sushi
