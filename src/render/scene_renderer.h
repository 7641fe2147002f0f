#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "render/mesh_library.h"
#include "render/scene_look.h"
#include "render/shader.h"

namespace sushi {

class SceneDrawList;

// Draws a collected scene from a camera: the opaque batches, then the blob shadows, then the
// see-through batches, each mesh kind one instanced draw call.
class SceneRenderer {
 public:
  static std::unique_ptr<SceneRenderer> Create(std::string& error);

  // Clears the frame to the look's colour and draws the list. Returns the draw calls issued.
  int Draw(const SceneDrawList& list, const glm::mat4& view, const glm::mat4& projection,
           const SceneLook& look, float seconds);
  // With no camera there is only the clear colour.
  void Clear(const SceneLook& look);

 private:
  SceneRenderer(std::unique_ptr<Shader> meshShader, std::unique_ptr<Shader> shadowShader);
  void SetUp(const Shader& shader, const glm::mat4& view, const glm::mat4& projection,
             const SceneLook& look, float seconds) const;

  MeshLibrary meshes_;
  std::unique_ptr<Shader> meshShader_;
  std::unique_ptr<Shader> shadowShader_;
};

}  // namespace sushi
