/*
 * Draws a tentacle as a row of cylinders along a quadratic curve and builds the object tree that
 * this drawing and the `Tentacle` component share. `Tentacle` tweens the director, scaler and tip;
 * `LateUpdate` only reads their transforms and lays the segments anew each frame, so the arm keeps
 * no animation state of its own.
 */
#include "fishing/tentacle_arm.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "fishing/tentacle.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"

namespace sushi {

namespace {

// Below this stretch the arm counts as drawn in.
constexpr float kHiddenStretch = 1e-3f;

// The curve starts at `a` and ends at `b` but only leans towards `control`: at t = 0.5 the weights
// are 1/4, 1/2 and 1/4. A control point lifted by 1.2 thus raises the middle of the arm by 0.6.
glm::vec3 Bezier(glm::vec3 a, glm::vec3 control, glm::vec3 b, float t) {
  const float u = 1.0f - t;
  return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}

}  // namespace

void TentacleArm::LateUpdate() {
  const GameObject* start = root.get();
  const GameObject* stretch = body.get();
  const GameObject* end = tip.get();
  if (start == nullptr || stretch == nullptr || end == nullptr || segments.empty()) return;
  // Both scales count: the director's is 0 until the first catch, the scaler's is 0 between
  // catches, and either one hides the arm.
  const float out = stretch->transform().localScale().x * start->transform().localScale().x;
  if (out <= kHiddenStretch) {
    Show(false);
    return;
  }
  Show(true);
  const glm::vec3 a = start->transform().position();
  const glm::vec3 b = end->transform().position();
  const glm::vec3 along = b - a;
  glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), along);
  const float sideLength = glm::length(side);
  // For an arm that points straight up or down the cross product vanishes and cannot be
  // normalized, so the world x axis stands in as the sway direction.
  side = sideLength > 1e-5f ? side / sideLength : glm::vec3(1.0f, 0.0f, 0.0f);
  const float swing = sway * std::sin(static_cast<float>(engine().clock().time()) * swayPace);
  const glm::vec3 control =
      (a + b) * 0.5f + glm::vec3(0.0f, bend * out, 0.0f) + side * (swing * out);

  const float count = static_cast<float>(segments.size());
  glm::vec3 from = a;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const float t = static_cast<float>(i + 1) / count;
    const glm::vec3 to = Bezier(a, control, b, t);
    MeshRenderer* piece = segments[i].get();
    if (piece != nullptr) {
      const glm::vec3 step = to - from;
      const float length = glm::length(step);
      // The thickness is taken at the middle of the segment, half a step before its end. With 8
      // segments the first is measured at 1/8 - 1/16 = 0.0625, which gives 0.22 - 0.15 * 0.0625,
      // about 0.21, when fully out.
      const float radius = (baseRadius + (tipRadius - baseRadius) * (t - 0.5f / count)) * out;
      Transform& at = piece->transform();
      at.setPosition((from + to) * 0.5f);
      if (length > 1e-5f) at.setRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), step / length));
      // A little overlap closes the joints where the arm bends.
      at.setLocalScale({radius * 2.0f, length + radius, radius * 2.0f});
    }
    // Advanced even when a piece is missing, so the next segment keeps its own stretch of the
    // curve.
    from = to;
  }
}

void TentacleArm::Show(bool visible) {
  for (const Handle<MeshRenderer>& segment : segments) {
    if (MeshRenderer* piece = segment.get()) piece->visible = visible;
  }
  if (MeshRenderer* knob = tipPiece.get()) knob->visible = visible;
}

void BuildTentacle(GameObject& root, const TentacleLook& look) {
  Engine& engine = root.engine();
  GameObject& director = engine.CreateObject("Director", &root);
  GameObject& scaler = engine.CreateObject("Scaler", &director);
  scaler.transform().setLocalScale(glm::vec3(0.0f));
  // The tip hangs on the root and not on the director, so aiming and scaling the director does not
  // move it.
  GameObject& tip = engine.CreateObject("Tip", &root);
  GameObject& point = engine.CreateObject("Point", &tip);
  GameObject& knob = engine.CreateObject("Tip Knob", &tip);
  knob.transform().setLocalScale(glm::vec3(look.tipSize));
  MeshRenderer& knobMesh = knob.AddComponent<MeshRenderer>();
  knobMesh.mesh = MeshRenderer::Mesh::Sphere;
  knobMesh.color = look.tipColor;
  knobMesh.visible = false;

  Tentacle& tentacle = root.AddComponent<Tentacle>();
  tentacle.director = Handle<GameObject>(director);
  tentacle.scaler = Handle<GameObject>(scaler);
  tentacle.point = Handle<GameObject>(point);
  tentacle.tip = Handle<GameObject>(tip);

  TentacleArm& arm = root.AddComponent<TentacleArm>();
  arm.root = Handle<GameObject>(director);
  arm.body = Handle<GameObject>(scaler);
  arm.tip = Handle<GameObject>(tip);
  arm.tipPiece = Handle<MeshRenderer>(knobMesh);
  arm.baseRadius = look.baseRadius;
  arm.tipRadius = look.tipRadius;
  arm.bend = look.bend;
  // Appended from root to tip, the order in which `LateUpdate` walks along the curve and tapers.
  for (int i = 0; i < look.segments; ++i) {
    GameObject& segment = engine.CreateObject("Segment " + std::to_string(i + 1), &root);
    MeshRenderer& mesh = segment.AddComponent<MeshRenderer>();
    mesh.mesh = MeshRenderer::Mesh::Cylinder;
    mesh.color = look.color;
    mesh.visible = false;
    arm.segments.emplace_back(mesh);
  }
}

}  // namespace sushi
