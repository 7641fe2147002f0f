#pragma once

#include <array>
#include <span>

#include <glm/glm.hpp>

#include "platform/mesh_renderer.h"
#include "render/mesh_geometry.h"

namespace sushi {

// One copy of a mesh in a batch: where it is and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};

// The primitive meshes on the GPU, each drawn instanced: a whole batch of copies of one kind is
// one draw call. Vertex inputs: 0 position; per instance: 2-5 the model matrix, 6 the colour.
// Needs a current GL context for its whole life.
class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // Draws every instance with the program in use. Returns the number of draw calls (0 or 1).
  int Draw(MeshRenderer::Mesh kind, std::span<const MeshInstance> instances);
  const MeshGeometry& geometry(MeshRenderer::Mesh kind) const;

 private:
  struct GpuMesh {
    MeshGeometry geometry;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned instanceBuffer = 0;
    int indexCount = 0;
  };

  static void Upload(GpuMesh& mesh);

  std::array<GpuMesh, MeshRenderer::kMeshCount> meshes_;
};

}  // namespace sushi
