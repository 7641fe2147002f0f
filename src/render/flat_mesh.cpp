#include "render/flat_mesh.h"

#include <array>

namespace sushi {

namespace {

constexpr int kNone = -1;
// Normals this close belong to one flat face (the two triangles of a quad).
constexpr float kSamePlane = 1.0f - 1e-5f;

}  // namespace

FlatMesh FlatMesh::From(const MeshGeometry& geometry) {
  const auto& positions = geometry.positions();
  const auto& corners = geometry.indices();
  FlatMesh mesh;
  // The vertices that end triangles at each place.
  std::vector<std::vector<int>> endingAt(positions.size());
  std::vector<std::array<std::uint16_t, 3>> triangles;
  for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
    const std::uint16_t* corner = &corners[t];
    const glm::vec3 normal = glm::normalize(glm::cross(
        positions[corner[1]] - positions[corner[0]], positions[corner[2]] - positions[corner[0]]));
    // A triangle ends on a vertex of a triangle in its own plane when they share a corner (the
    // halves of a quad); else on the corner that ends the fewest so far, the first on a tie, so
    // that the quad's second half finds it.
    int last = kNone;
    int own = kNone;
    for (int k = 0; k < 3 && own == kNone; ++k) {
      for (int vertex : endingAt[corner[k]]) {
        if (glm::dot(mesh.vertices_[static_cast<std::size_t>(vertex)].normal, normal) >=
            kSamePlane) {
          last = k;
          own = vertex;
          break;
        }
      }
    }
    if (own == kNone) {
      last = 0;
      for (int k = 1; k < 3; ++k) {
        if (endingAt[corner[k]].size() < endingAt[corner[last]].size()) last = k;
      }
      own = static_cast<int>(mesh.vertices_.size());
      mesh.vertices_.push_back({positions[corner[last]], normal});
      endingAt[corner[last]].push_back(own);
    }
    // Turning the corners keeps the winding.
    triangles.push_back(
        {corner[(last + 1) % 3], corner[(last + 2) % 3], static_cast<std::uint16_t>(own)});
  }
  // The first two corners take any vertex at their place; a place that ends no triangle gets
  // one whose normal is never read.
  std::vector<int> vertexAt(positions.size(), kNone);
  for (std::size_t p = 0; p < positions.size(); ++p) {
    if (!endingAt[p].empty()) vertexAt[p] = endingAt[p].front();
  }
  for (std::array<std::uint16_t, 3>& triangle : triangles) {
    for (int k = 0; k < 2; ++k) {
      if (vertexAt[triangle[k]] == kNone) {
        vertexAt[triangle[k]] = static_cast<int>(mesh.vertices_.size());
        mesh.vertices_.push_back({positions[triangle[k]], glm::vec3(0.0f, 1.0f, 0.0f)});
      }
      triangle[k] = static_cast<std::uint16_t>(vertexAt[triangle[k]]);
    }
    mesh.indices_.insert(mesh.indices_.end(), triangle.begin(), triangle.end());
  }
  return mesh;
}

}  // namespace sushi
