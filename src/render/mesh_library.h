#pragma once

#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh_renderer.h"
#include "render/flat_mesh.h"

namespace sushi {

// One copy of a mesh in a batch: where it is and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  float waterShare = 1.0f;  // see MeshRenderer::waterShare
};

// The primitive meshes on the GPU, laid out for flat faces (`FlatMesh`), each drawn instanced: a
// whole batch of copies of one kind is one draw call. Vertex inputs: 0 position, 1 the normal of
// the triangles ending there; per instance: 2-5 the model matrix, 6 the colour, 7 the share of
// the water's colour it takes. Besides the kinds it holds the box without its top, for the sides
// of grounds. Needs a current GL context for its whole life.
class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // Draws every instance with the program in use. Returns the number of draw calls (0 or 1).
  int Draw(MeshRenderer::Mesh kind, std::span<const MeshInstance> instances);
  // The same with unit boxes that lack their top face.
  int DrawGroundSides(std::span<const MeshInstance> instances);
  // A grid of `columns` x `rows` square cells, two triangles each, facing up. It has no vertex
  // inputs: the program in use places corner n at column n % (columns + 1), row
  // n / (columns + 1). Returns the draw calls (1).
  int DrawGrid(int columns, int rows);

 private:
  struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    unsigned instanceBuffer = 0;
    int indexCount = 0;
  };

  static void Upload(GpuMesh& mesh, const FlatMesh& shape);
  static int Draw(GpuMesh& mesh, std::span<const MeshInstance> instances);
  static void Delete(GpuMesh& mesh);

  std::array<GpuMesh, MeshRenderer::kMeshCount> meshes_;
  GpuMesh groundSides_;
  // The grid's triangles, made again only when its shape changes.
  unsigned gridVertexArray_ = 0;
  unsigned gridIndexBuffer_ = 0;
  glm::ivec2 gridShape_{0};
  int gridIndexCount_ = 0;
};

}  // namespace sushi
