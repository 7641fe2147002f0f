#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "render/mesh_geometry.h"

namespace sushi {

// A mesh laid out for flat faces lit at their corners. GL takes a flat value from a triangle's
// last corner, so each triangle ends on a vertex of its own that carries the triangle's outward
// normal. Its other two corners share any vertex at the same place: everything else the shader
// works out at a corner (fog, caustics) depends on the place alone. That keeps the vertices near
// one per triangle instead of three.
class FlatMesh {
 public:
  struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
  };

  static FlatMesh From(const MeshGeometry& geometry);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  // Three a triangle, wound as in the geometry.
  const std::vector<std::uint16_t>& indices() const { return indices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

}  // namespace sushi
