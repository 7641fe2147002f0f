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
// with their posed world matrices (swollen by their blend shapes), and the blob shadows as plane
// instances. Collecting needs no GL, so what the renderer would draw can be checked headless.
//
// The batches say how finely each mesh is shaded. Most meshes are small next to the fog's reach
// and the caustics' waves: they are lit, fogged and lit by caustics at their corners. An opaque
// mesh reaching farther than kLargeSpan, and every see-through one, gets its fog and caustics
// per pixel. A ground (a level, unturned opaque box whose top spans kGroundSpan both ways, like
// the sea floor) has its top drawn as a fine grid around the camera.
class SceneDrawList {
 public:
  // Tells whether an object is the root of a posed figure (it carries an animation controller)
  // and, when it is, fills in the controller's state.
  using FigureReader = std::function<bool(const GameObject& object, PoseState& state)>;

  // Objects parked below this height (the game parks visuals at y = -999) are not drawn.
  static constexpr float kParkedBelowY = -100.0f;
  // Where a blob shadow lies with no box top under its caster: just above the land's floor.
  static constexpr float kShadowY = 0.015f;
  // How far above the box top it lies on a shadow rests, clear of the top's own pixels.
  static constexpr float kShadowLift = 0.015f;
  // A box top this little above a caster's foot still counts as under it (feet sunk in a mat).
  static constexpr float kFootTolerance = 0.05f;
  // How much bigger a mesh grows with each of its blend shapes at full weight.
  static constexpr float kSwellPerShape = 0.35f;
  // Beyond this length fog worked out at the corners would stretch across a mesh's long faces.
  static constexpr float kLargeSpan = 8.0f;
  // The least width and length of a ground's top; the restaurant's floors stay plain boxes.
  static constexpr float kGroundSpan = 24.0f;

  explicit SceneDrawList(FigureReader figureReader = {});

  // Gathers every visible mesh of the scene.
  void Collect(const Engine& engine);
  // Gathers only what a camera with `viewProjection` can see: a mesh or shadow whose bounds lie
  // wholly outside its view is left out, so that the many off-screen fish and scenery pieces of
  // a large field cost nothing to draw.
  void Collect(const Engine& engine, const glm::mat4& viewProjection);

  // Opaque meshes shaded at their corners.
  const std::vector<MeshInstance>& opaque(MeshRenderer::Mesh kind) const {
    return opaque_[static_cast<std::size_t>(kind)];
  }
  // Opaque meshes too large for that, shaded per pixel.
  const std::vector<MeshInstance>& largeOpaque(MeshRenderer::Mesh kind) const {
    return largeOpaque_[static_cast<std::size_t>(kind)];
  }
  // See-through meshes, shaded per pixel.
  const std::vector<MeshInstance>& transparent(MeshRenderer::Mesh kind) const {
    return transparent_[static_cast<std::size_t>(kind)];
  }
  // The grounds: unit box instances.
  const std::vector<MeshInstance>& grounds() const { return grounds_; }
  // Unit plane instances scaled to each shadow's diameter; colour alpha is its strength. Each lies
  // on the highest level box top under its caster (the restaurant's floor, a counter, the sea
  // floor far below a swimmer), at kShadowY without one, and grows fainter and smaller with the
  // caster's height above it.
  const std::vector<MeshInstance>& shadows() const { return shadows_; }
  std::size_t InstanceCount() const;

 private:
  // A figure root met this frame, posed once for all its parts.
  struct Figure {
    const GameObject* root = nullptr;
    Pose pose;
    glm::mat4 posedWorld{1.0f};
  };

  void Gather(const Engine& engine);
  void Add(const MeshRenderer& renderer);
  // Whether an instance of a mesh with these bounds may show in the view (always, without one).
  bool MayShow(const glm::mat4& world, const MeshGeometry& geometry) const;
  std::vector<MeshInstance>& BatchOf(MeshRenderer::Mesh kind, const MeshInstance& instance);
  // The world matrix of `object` with the pose of the nearest figure above it applied; also says
  // which figure root (if any) it belongs to.
  glm::mat4 PosedWorld(const GameObject& object, const GameObject** figureRoot);
  const Figure& FigureOf(const GameObject& root, const PoseState& state);
  // The local matrix of `object`, turned about its pivot when it is a posed part.
  glm::mat4 PosedLocal(const GameObject& object, const Pose& pose) const;
  // A caster met this frame; its shadow is placed once every box top is known.
  struct Caster {
    glm::vec3 foot{0.0f};
    float radius = 0.0f;
  };
  // The top of a level box a shadow may lie on: its centre, its two half axes and its height.
  struct BoxTop {
    glm::vec2 centre{0.0f};
    glm::vec2 halfX{0.0f};
    glm::vec2 halfZ{0.0f};
    float y = 0.0f;
  };

  void AddCaster(const MeshRenderer& renderer, const glm::mat4& world,
                 const GameObject* figureRoot);
  void AddBoxTop(const MeshRenderer& renderer, const glm::mat4& world);
  // The height of the highest box top under `foot`, kShadowY - kShadowLift without one.
  float FloorUnder(glm::vec3 foot) const;
  void PlaceShadows();

  FigureReader figureReader_;
  // The planes of the view, pointing inward (x, y, z, w: inside where dot(xyz, p) + w >= 0).
  std::array<glm::vec4, 6> viewPlanes_{};
  bool isCulling_ = false;
  std::array<MeshGeometry, MeshRenderer::kMeshCount> geometry_;
  std::array<std::vector<MeshInstance>, MeshRenderer::kMeshCount> opaque_;
  std::array<std::vector<MeshInstance>, MeshRenderer::kMeshCount> largeOpaque_;
  std::array<std::vector<MeshInstance>, MeshRenderer::kMeshCount> transparent_;
  std::vector<MeshInstance> grounds_;
  std::vector<MeshInstance> shadows_;
  std::vector<Caster> casters_;
  std::vector<BoxTop> boxTops_;
  std::vector<Figure> figures_;
  std::vector<const GameObject*> chain_;
};

}  // namespace sushi
