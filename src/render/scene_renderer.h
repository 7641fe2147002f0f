#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "render/mesh_library.h"
#include "render/scene_look.h"
#include "render/scene_shaders.h"

namespace sushi {

class SceneDrawList;
class Shader;

// Draws a collected scene from a camera: the opaque batches, the grounds, then the blob shadows,
// then what the caller lays on the floor, then the see-through batches, each mesh kind one
// instanced draw call, each ground one more.
class SceneRenderer {
 public:
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  // Draws what lies on the floor (price labels) and returns its draw calls. It runs after the
  // opaque meshes, so that what stands in front hides it, and before the see-through ones, so that
  // a see-through arrow pointing over a label reads in front of it. It sets up its own GL state.
  using FloorLayer = std::function<int()>;

  // Clears the frame to the look's colour and draws the list. Returns the draw calls issued.
  int Draw(const SceneDrawList& list, const glm::mat4& view, const glm::mat4& projection,
           const SceneLook& look, float seconds, const FloorLayer& floorLayer = {});
  // With no camera there is only the clear colour.
  void Clear(const SceneLook& look);

 private:
  // What every program of a frame is given.
  struct Frame {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 camera{0.0f};
    const SceneLook* look = nullptr;
    float seconds = 0.0f;
  };

  explicit SceneRenderer(SceneShaders shaders);
  // The program for large and see-through meshes under `look`.
  const Shader& DetailedShader(const SceneLook& look) const;
  void SetUp(const Shader& shader, const Frame& frame) const;
  int DrawGrounds(const SceneDrawList& list, const Frame& frame);
  // The depth test and face culling of the mesh passes.
  void SetUpMeshState(const glm::mat4& view) const;

  MeshLibrary meshes_;
  SceneShaders shaders_;
};

}  // namespace sushi
