#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh_renderer.h"
#include "render/mesh_geometry.h"
#include "render/mesh_library.h"
#include "render/pose_solver.h"

namespace sushi {

class Engine;
class GameObject;

// What one frame of the scene draws, gathered on the CPU: the visible meshes batched by kind
// (opaque and see-through apart) with their posed world matrices (swollen by their blend shapes),
// and the blob shadows as plane instances. Collecting needs no GL, so what the renderer would
// draw can be checked headless.
class SceneDrawList {
 public:
  // Tells whether an object is the root of a posed figure (it carries an animation controller)
  // and, when it is, fills in the controller's state.
  using FigureReader = std::function<bool(const GameObject& object, PoseState& state)>;

  // Objects parked below this height (the game parks visuals at y = -999) are not drawn.
  static constexpr float kParkedBelowY = -100.0f;
  // The floor the blob shadows lie on.
  static constexpr float kShadowY = 0.015f;
  // How much bigger a mesh grows with each of its blend shapes at full weight.
  static constexpr float kSwellPerShape = 0.35f;

  explicit SceneDrawList(FigureReader figureReader = {});

  void Collect(const Engine& engine);

  const std::vector<MeshInstance>& opaque(MeshRenderer::Mesh kind) const {
    return opaque_[static_cast<std::size_t>(kind)];
  }
  const std::vector<MeshInstance>& transparent(MeshRenderer::Mesh kind) const {
    return transparent_[static_cast<std::size_t>(kind)];
  }
  // Unit plane instances scaled to each shadow's diameter; colour alpha is its strength.
  const std::vector<MeshInstance>& shadows() const { return shadows_; }
  std::size_t InstanceCount() const;

 private:
  // A figure root met this frame, posed once for all its parts.
  struct Figure {
    const GameObject* root = nullptr;
    Pose pose;
    glm::mat4 posedWorld{1.0f};
  };

  void Add(const MeshRenderer& renderer);
  // The world matrix of `object` with the pose of the nearest figure above it applied; also says
  // which figure root (if any) it belongs to.
  glm::mat4 PosedWorld(const GameObject& object, const GameObject** figureRoot);
  const Figure& FigureOf(const GameObject& root, const PoseState& state);
  // The local matrix of `object`, turned about its pivot when it is a posed part.
  glm::mat4 PosedLocal(const GameObject& object, const Pose& pose) const;
  void AddShadow(const MeshRenderer& renderer, const glm::mat4& world,
                 const GameObject* figureRoot);

  FigureReader figureReader_;
  std::array<MeshGeometry, MeshRenderer::kMeshCount> geometry_;
  std::array<std::vector<MeshInstance>, MeshRenderer::kMeshCount> opaque_;
  std::array<std::vector<MeshInstance>, MeshRenderer::kMeshCount> transparent_;
  std::vector<MeshInstance> shadows_;
  std::vector<Figure> figures_;
  std::vector<const GameObject*> chain_;
};

}  // namespace sushi
