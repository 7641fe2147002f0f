#include "render/scene_draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/transform.h"

namespace sushi {

namespace {

using Part = MeshRenderer::PosePart;

constexpr float kShadowAlpha = 0.4f;
constexpr float kShadowWidthFactor = 1.3f;  // a shadow reaches a little past its caster
// A caster this high above what its shadow lies on casts its faintest, smallest shadow: higher
// than a swimmer floats over the sea floor, so that its shadow still shows where it swims.
constexpr float kShadowFadeHeight = 8.0f;
constexpr float kShadowFadeAlpha = 0.5f;    // of the full strength lost at that height
constexpr float kShadowFadeRadius = 0.25f;  // of the full radius lost at that height

bool IsLimb(Part part) {
  return part == Part::LeftArm || part == Part::RightArm || part == Part::LeftLeg ||
         part == Part::RightLeg;
}

// Whether a box instance lies level and unturned, with a top wide and long enough for a ground.
bool IsGround(const glm::mat4& world) {
  const float span = SceneDrawList::kGroundSpan;
  if (world[0].x < span || world[2].z < span || world[1].y <= 0.0f) return false;
  constexpr float kTurned = 1e-4f;  // of the axis' own length
  return std::abs(world[0].y) + std::abs(world[0].z) <= kTurned * world[0].x &&
         std::abs(world[1].x) + std::abs(world[1].z) <= kTurned * world[1].y &&
         std::abs(world[2].x) + std::abs(world[2].y) <= kTurned * world[2].z;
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
  isCulling_ = false;
  Gather(engine);
}

void SceneDrawList::Collect(const Engine& engine, const glm::mat4& viewProjection) {
  // Each plane of the view is a sum or difference of the matrix' last row and another row.
  const glm::mat4 rows = glm::transpose(viewProjection);
  for (int axis = 0; axis < 3; ++axis) {
    viewPlanes_[static_cast<std::size_t>(2 * axis)] = rows[3] + rows[axis];
    viewPlanes_[static_cast<std::size_t>(2 * axis + 1)] = rows[3] - rows[axis];
  }
  isCulling_ = true;
  Gather(engine);
}

void SceneDrawList::Gather(const Engine& engine) {
  for (auto& batch : opaque_) batch.clear();
  for (auto& batch : largeOpaque_) batch.clear();
  for (auto& batch : transparent_) batch.clear();
  grounds_.clear();
  shadows_.clear();
  casters_.clear();
  boxTops_.clear();
  figures_.clear();
  for (const MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) Add(*renderer);
  PlaceShadows();
}

std::size_t SceneDrawList::InstanceCount() const {
  std::size_t count = 0;
  for (const auto& batch : opaque_) count += batch.size();
  for (const auto& batch : largeOpaque_) count += batch.size();
  for (const auto& batch : transparent_) count += batch.size();
  return count + grounds_.size();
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
  // Casters and the box tops their shadows may lie on count whether or not they are in view.
  if (renderer.castsBlobShadow) AddCaster(renderer, world, figureRoot);
  if (figureRoot == nullptr) AddBoxTop(renderer, world);
  if (!MayShow(world, geometry_[static_cast<std::size_t>(renderer.mesh)])) return;
  const MeshInstance instance{world, renderer.color, renderer.waterShare};
  BatchOf(renderer.mesh, instance).push_back(instance);
}

bool SceneDrawList::MayShow(const glm::mat4& world, const MeshGeometry& geometry) const {
  if (!isCulling_) return true;
  // A sphere around the bounds, as large as the longest axis stretches it.
  const glm::vec3 centre =
      glm::vec3(world * glm::vec4((geometry.boundsMin() + geometry.boundsMax()) * 0.5f, 1.0f));
  const float stretch = std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                                            glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                                            glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
  const float radius = stretch * 0.5f * glm::length(geometry.boundsMax() - geometry.boundsMin());
  for (const glm::vec4& plane : viewPlanes_) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * glm::length(glm::vec3(plane))) {
      return false;
    }
  }
  return true;
}

std::vector<MeshInstance>& SceneDrawList::BatchOf(MeshRenderer::Mesh kind,
                                                  const MeshInstance& instance) {
  const auto k = static_cast<std::size_t>(kind);
  if (instance.color.a < 0.999f) return transparent_[k];
  if (kind == MeshRenderer::Mesh::Box && IsGround(instance.model)) return grounds_;
  const glm::vec3 size = geometry_[k].boundsMax() - geometry_[k].boundsMin();
  for (int axis = 0; axis < 3; ++axis) {
    if (glm::length(glm::vec3(instance.model[axis])) * size[axis] > kLargeSpan) {
      return largeOpaque_[k];
    }
  }
  return opaque_[k];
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

void SceneDrawList::AddCaster(const MeshRenderer& renderer, const glm::mat4& world,
                              const GameObject* figureRoot) {
  const MeshGeometry& geometry = geometry_[static_cast<std::size_t>(renderer.mesh)];
  // A figure stands on its root; anything else on the bottom of its mesh.
  const float footY = figureRoot != nullptr
                          ? figureRoot->transform().position().y
                          : world[3].y + geometry.boundsMin().y * glm::length(glm::vec3(world[1]));
  float radius = renderer.blobShadowRadius;
  if (radius <= 0.0f) {
    const float width =
        std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
    radius = 0.5f * width * kShadowWidthFactor;
  }
  casters_.push_back({glm::vec3(world[3].x, footY, world[3].z), radius});
}

void SceneDrawList::AddBoxTop(const MeshRenderer& renderer, const glm::mat4& world) {
  if (renderer.mesh != MeshRenderer::Mesh::Box || renderer.color.a < 0.999f) return;
  // Only a box standing upright (turned about y at most) has a top to lie on.
  constexpr float kTilted = 1e-3f;  // of the axis' own length
  const float up = world[1].y;
  if (up <= 0.0f || std::abs(world[1].x) + std::abs(world[1].z) > kTilted * up) return;
  if (std::abs(world[0].y) > kTilted * glm::length(glm::vec3(world[0])) ||
      std::abs(world[2].y) > kTilted * glm::length(glm::vec3(world[2]))) {
    return;
  }
  const MeshGeometry& geometry = geometry_[static_cast<std::size_t>(MeshRenderer::Mesh::Box)];
  const glm::vec3 low = geometry.boundsMin();
  const glm::vec3 high = geometry.boundsMax();
  const glm::vec3 top =
      glm::vec3(world * glm::vec4((low.x + high.x) * 0.5f, high.y, (low.z + high.z) * 0.5f, 1.0f));
  boxTops_.push_back({glm::vec2(top.x, top.z),
                      glm::vec2(world[0].x, world[0].z) * (0.5f * (high.x - low.x)),
                      glm::vec2(world[2].x, world[2].z) * (0.5f * (high.z - low.z)), top.y});
}

float SceneDrawList::FloorUnder(glm::vec3 foot) const {
  float floorY = kShadowY - kShadowLift;
  bool isFound = false;
  const glm::vec2 at(foot.x, foot.z);
  for (const BoxTop& box : boxTops_) {
    if (box.y > foot.y + kFootTolerance || (isFound && box.y <= floorY)) continue;
    // The foot's place along the top's two half axes: inside within -1..1 on both.
    const glm::vec2 d = at - box.centre;
    const float alongX = glm::dot(d, box.halfX);
    const float alongZ = glm::dot(d, box.halfZ);
    if (std::abs(alongX) > glm::dot(box.halfX, box.halfX) ||
        std::abs(alongZ) > glm::dot(box.halfZ, box.halfZ)) {
      continue;
    }
    floorY = box.y;
    isFound = true;
  }
  return floorY;
}

void SceneDrawList::PlaceShadows() {
  const MeshGeometry& plane = geometry_[static_cast<std::size_t>(MeshRenderer::Mesh::Plane)];
  for (const Caster& caster : casters_) {
    const float floorY = FloorUnder(caster.foot);
    const float lift = std::clamp((caster.foot.y - floorY) / kShadowFadeHeight, 0.0f, 1.0f);
    const float radius = caster.radius * (1.0f - kShadowFadeRadius * lift);
    const glm::vec3 centre(caster.foot.x, floorY + kShadowLift, caster.foot.z);
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), centre),
                                       glm::vec3(2.0f * radius, 1.0f, 2.0f * radius));
    // Checked here, not with the caster: it may lie in view below a caster that is not.
    if (!MayShow(model, plane)) continue;
    shadows_.push_back(
        {model, glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * (1.0f - kShadowFadeAlpha * lift))});
  }
}

}  // namespace sushi
