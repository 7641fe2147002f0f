/*
 * Builds the staff figure from plain shapes and supplies its animation controller. BuildHelper
 * hangs the scaled figure under the caller's pivot and returns the point where carried things go;
 * HelperController is fetched separately. Pose tags on the parts, rather than their names, mark
 * which limb each one is.
 */
#include "content/looks/staff_models.h"

#include "content/level/model.h"
#include "platform/engine.h"

namespace sushi::staff_models {

namespace {

using Mesh = MeshRenderer::Mesh;
using Pose = MeshRenderer::PosePart;

const glm::vec4 kHelperSkin{0.87f, 0.68f, 0.52f, 1.0f};
const glm::vec4 kHelperHair{0.12f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kHelperEye{0.14f, 0.11f, 0.11f, 1.0f};
const glm::vec4 kHelperApron{0.97f, 0.96f, 0.92f, 1.0f};
const glm::vec4 kHelperTrousers{0.18f, 0.18f, 0.22f, 1.0f};
// The whole figure is this share of the player's size: staff read as staff beside the player.
constexpr float kHelperSize = 0.9f;
// The carried pile rests on the hands held out in front of the chest (the figure's own space).
constexpr glm::vec3 kHelperHands{0.0f, 0.86f, 0.5f};

ModelPart Piece(const char* name, Mesh mesh, glm::vec4 color, glm::vec3 position, glm::vec3 scale,
                Pose pose = Pose::None) {
  return {.name = name,
          .mesh = mesh,
          .color = color,
          .position = position,
          .scale = scale,
          .pose = pose};
}

// `uniform` colours the body, the arms and the headband; skin, hair, apron and trousers are the
// same for every helper.
Model HelperFigure(glm::vec4 uniform) {
  ModelPart body =
      Piece("Body", Mesh::Capsule, uniform, {0, 0.8f, 0}, {0.52f, 0.3f, 0.42f}, Pose::Body);
  // The body alone asks for a blob shadow, so the figure gets a single one instead of one per
  // part.
  body.castsBlobShadow = true;
  body.blobShadowRadius = 0.45f;
  body.children = {
      Piece("Apron", Mesh::Box, kHelperApron, {0, -0.4f, 0.5f}, {0.78f, 0.8f, 0.08f}),
      Piece("Apron Strap", Mesh::Box, kHelperApron, {0, 0.35f, 0.48f}, {0.5f, 0.1f, 0.06f}),
  };
  ModelPart head =
      Piece("Head", Mesh::Sphere, kHelperSkin, {0, 1.36f, 0.02f}, {0.5f, 0.48f, 0.48f}, Pose::Head);
  head.children = {
      Piece("Hair", Mesh::Sphere, kHelperHair, {0, 0.12f, -0.06f}, {1.04f, 0.82f, 0.98f}),
      Piece("Headband", Mesh::Cylinder, uniform, {0, 0.2f, 0}, {1.08f, 0.16f, 1.08f}),
      Piece("Eye", Mesh::Sphere, kHelperEye, {-0.17f, 0.0f, 0.45f}, {0.1f, 0.14f, 0.06f}),
      Piece("Eye", Mesh::Sphere, kHelperEye, {0.17f, 0.0f, 0.45f}, {0.1f, 0.14f, 0.06f}),
  };
  // The arms differ only in side and pose tag: negative x is the left, as with the legs.
  const auto arm = [uniform](const char* name, float x, Pose pose) {
    ModelPart part = Piece(name, Mesh::Capsule, uniform, {x, 0.88f, 0}, {0.15f, 0.2f, 0.15f}, pose);
    // A child's numbers are shares of its parent's scale: -1.05 times the arm's 0.2 puts the hand
    // 0.21 below the arm's middle, at about 0.67 above the figure's origin.
    part.children = {Piece("Hand", Mesh::Sphere, kHelperSkin, {0, -1.05f, 0}, {0.9f, 0.72f, 0.9f})};
    return part;
  };
  // Both legs are named "Leg" and both arms "Arm", so a lookup by name cannot tell left from
  // right; the pose tag does.
  return {
      Piece("Leg", Mesh::Capsule, kHelperTrousers, {-0.12f, 0.26f, 0}, {0.19f, 0.22f, 0.19f},
            Pose::LeftLeg),
      Piece("Leg", Mesh::Capsule, kHelperTrousers, {0.12f, 0.26f, 0}, {0.19f, 0.22f, 0.19f},
            Pose::RightLeg),
      body,
      arm("Arm", -0.34f, Pose::LeftArm),
      arm("Arm", 0.34f, Pose::RightArm),
      head,
  };
}

}  // namespace

// Made on the first call and then shared by all callers. It is const because a change would reach
// every helper using it.
std::shared_ptr<const AnimatorController> HelperController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto made = std::make_shared<AnimatorController>();
    made->flags = {{"Movement", false}, {"Carry", false}};
    AnimatorController::Layer base;
    base.name = "Base";
    base.states = {{"Idle", 2.0f, true, {}}, {"Walk", 0.6f, true, {}}};
    // The two transitions test opposite values of "Movement", so at most one can apply at a time
    // and the states cannot flip back and forth while the flag holds still.
    base.transitions = {{"Idle", "Walk", {{"Movement", true}}, "", false, 0.1f},
                        {"Walk", "Idle", {{"Movement", false}}, "", false, 0.15f}};
    made->layers = {base};
    return made;
  }();
  return controller;
}

GameObject& BuildHelper(GameObject& pivot, glm::vec4 uniform) {
  GameObject& figure = pivot.engine().CreateObject("Figure", &pivot);
  // The scale sits on the figure, not on the caller's pivot, which keeps its own.
  figure.transform().setLocalScale(glm::vec3(kHelperSize));
  BuildModel(figure, HelperFigure(uniform));
  // As a child of the figure, the hands shrink with it: 0.86 * 0.9 = 0.774 up and 0.5 * 0.9 = 0.45
  // forward of the pivot. Whatever is attached to them is scaled by 0.9 as well.
  GameObject& hands = pivot.engine().CreateObject("Hands", &figure);
  hands.transform().setLocalPosition(kHelperHands);
  return hands;
}

}  // namespace sushi::staff_models
