#include "render/scene_draw_list.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/transform.h"

namespace sushi {

namespace {

using Part = MeshRenderer::PosePart;

constexpr float kShadowAlpha = 0.4f;
constexpr float kShadowWidthFactor = 1.3f;  // a shadow reaches a little past its caster
constexpr float kShadowFadeHeight = 4.0f;   // a caster this high casts its faintest shadow

bool IsLimb(Part part) {
  return part == Part::LeftArm || part == Part::RightArm || part == Part::LeftLeg ||
         part == Part::RightLeg;
}

glm::mat4 Rotation(glm::vec3 eulerDegrees) {
  return glm::mat4_cast(QuatFromEuler(eulerDegrees));
}

// A primitive has no vertices to morph: its blend shapes swell it about its centre, each shape
// at full weight by kSwellPerShape (the backpack fills out with the catch).
float SwellOf(const BlendShapes& shapes) {
  float swell = 1.0f;
  for (int i = 0; i < shapes.shapeCount(); ++i) {
    swell += SceneDrawList::kSwellPerShape * shapes.GetWeight(i) / BlendShapes::kMaxWeight;
  }
  return swell;
}

}  // namespace

SceneDrawList::SceneDrawList(FigureReader figureReader) : figureReader_(std::move(figureReader)) {
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    geometry_[static_cast<std::size_t>(i)] =
        MeshGeometry::Build(static_cast<MeshRenderer::Mesh>(i));
  }
}

void SceneDrawList::Collect(const Engine& engine) {
  for (auto& batch : opaque_) batch.clear();
  for (auto& batch : transparent_) batch.clear();
  shadows_.clear();
  figures_.clear();
  for (const MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) Add(*renderer);
}

std::size_t SceneDrawList::InstanceCount() const {
  std::size_t count = 0;
  for (const auto& batch : opaque_) count += batch.size();
  for (const auto& batch : transparent_) count += batch.size();
  return count;
}

void SceneDrawList::Add(const MeshRenderer& renderer) {
  if (!renderer.visible || !renderer.enabled() || renderer.color.a <= 0.001f) return;
  const GameObject* figureRoot = nullptr;
  glm::mat4 world = PosedWorld(renderer.gameObject(), &figureRoot);
  if (const BlendShapes* shapes = renderer.gameObject().GetComponent<BlendShapes>()) {
    world = glm::scale(world, glm::vec3(SwellOf(*shapes)));
  }
  if (world[3].y < kParkedBelowY) return;
  const float scaleSquared = glm::dot(glm::vec3(world[0]), glm::vec3(world[0])) +
                             glm::dot(glm::vec3(world[1]), glm::vec3(world[1])) +
                             glm::dot(glm::vec3(world[2]), glm::vec3(world[2]));
  if (scaleSquared < 1e-12f) return;  // hidden by a zero scale
  const auto kind = static_cast<std::size_t>(renderer.mesh);
  auto& batch = renderer.color.a >= 0.999f ? opaque_[kind] : transparent_[kind];
  batch.push_back({world, renderer.color});
  if (renderer.castsBlobShadow) AddShadow(renderer, world, figureRoot);
}

glm::mat4 SceneDrawList::PosedWorld(const GameObject& object, const GameObject** figureRoot) {
  chain_.clear();
  PoseState state;
  const GameObject* root = nullptr;
  if (figureReader_) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
      if (figureReader_(t->gameObject(), state)) {
        root = &t->gameObject();
        break;
      }
      chain_.push_back(&t->gameObject());
    }
  }
  *figureRoot = root;
  if (root == nullptr) return object.transform().LocalToWorld();
  const Figure& figure = FigureOf(*root, state);
  glm::mat4 world = figure.posedWorld;
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    world = world * PosedLocal(**it, figure.pose);
  }
  return world;
}

const SceneDrawList::Figure& SceneDrawList::FigureOf(const GameObject& root,
                                                     const PoseState& state) {
  for (const Figure& figure : figures_) {
    if (figure.root == &root) return figure;
  }
  Figure figure;
  figure.root = &root;
  figure.pose = PoseSolver::Solve(state);
  const glm::vec3 pivot(0.0f, figure.pose.rootTiltPivotHeight, 0.0f);
  figure.posedWorld = root.transform().LocalToWorld() *
                      glm::translate(glm::mat4(1.0f), figure.pose.rootOffset + pivot) *
                      Rotation(figure.pose.rootTilt) * glm::translate(glm::mat4(1.0f), -pivot);
  figures_.push_back(figure);
  return figures_.back();
}

glm::mat4 SceneDrawList::PosedLocal(const GameObject& object, const Pose& pose) const {
  const glm::mat4 local = object.transform().LocalMatrix();
  const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (renderer == nullptr || renderer->posePart == Part::None) return local;
  const glm::vec3 tilt = pose.Tilt(renderer->posePart);
  if (tilt == glm::vec3(0.0f)) return local;
  // Limbs turn about their top end (shoulder, hip), the head and body about their bottom.
  const MeshGeometry& geometry = geometry_[static_cast<std::size_t>(renderer->mesh)];
  const float pivotHeight =
      IsLimb(renderer->posePart) ? geometry.boundsMax().y : geometry.boundsMin().y;
  const glm::vec3 pivot = glm::vec3(local * glm::vec4(0.0f, pivotHeight, 0.0f, 1.0f));
  return glm::translate(glm::mat4(1.0f), pivot) * Rotation(tilt) *
         glm::translate(glm::mat4(1.0f), -pivot) * local;
}

void SceneDrawList::AddShadow(const MeshRenderer& renderer, const glm::mat4& world,
                              const GameObject* figureRoot) {
  const MeshGeometry& geometry = geometry_[static_cast<std::size_t>(renderer.mesh)];
  float height = 0.0f;
  if (figureRoot != nullptr) {
    height = figureRoot->transform().position().y;
  } else {
    height = world[3].y + geometry.boundsMin().y * glm::length(glm::vec3(world[1]));
  }
  const float lift = std::clamp(height / kShadowFadeHeight, 0.0f, 1.0f);
  float radius = renderer.blobShadowRadius;
  if (radius <= 0.0f) {
    const float width =
        std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
    radius = 0.5f * width * kShadowWidthFactor;
  }
  radius *= 1.0f - 0.35f * lift;
  const glm::vec3 centre(world[3].x, kShadowY, world[3].z);
  const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                                     glm::vec3(2.0f * radius, 1.0f, 2.0f * radius));
  shadows_.push_back({model, glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * (1.0f - 0.7f * lift))});
}

}  // namespace sushi
