#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "render/flat_mesh.h"

namespace sushi {
namespace {

using Mesh = MeshRenderer::Mesh;

const Mesh kAllMeshes[] = {Mesh::Box,  Mesh::Sphere,  Mesh::Cylinder,
                           Mesh::Cone, Mesh::Capsule, Mesh::Plane};

glm::vec3 FaceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  return glm::normalize(glm::cross(b - a, c - a));
}

// Each triangle of the flat layout is the geometry's triangle with its corners turned (the same
// places, the same winding), and GL's flat value, from its last corner, is its own normal.
TEST(FlatMesh, EachTriangleKeepsItsCornersAndEndsOnItsOwnNormal) {
  for (Mesh kind : kAllMeshes) {
    SCOPED_TRACE(static_cast<int>(kind));
    const MeshGeometry geometry = MeshGeometry::Build(kind);
    const FlatMesh flat = FlatMesh::From(geometry);
    const auto& p = geometry.positions();
    const auto& g = geometry.indices();
    const auto& v = flat.vertices();
    const auto& f = flat.indices();
    ASSERT_EQ(f.size(), g.size());
    for (std::uint16_t index : f) ASSERT_LT(index, v.size());
    for (std::size_t t = 0; t < g.size(); t += 3) {
      const std::array<glm::vec3, 3> corners = {v[f[t]].position, v[f[t + 1]].position,
                                                v[f[t + 2]].position};
      bool isTurned = false;
      for (int turn = 0; turn < 3; ++turn) {
        isTurned =
            isTurned || (corners[0] == p[g[t + turn]] && corners[1] == p[g[t + (turn + 1) % 3]] &&
                         corners[2] == p[g[t + (turn + 2) % 3]]);
      }
      ASSERT_TRUE(isTurned) << "triangle " << t / 3 << " lost its corners or its winding";
      const glm::vec3 normal = FaceNormal(p[g[t]], p[g[t + 1]], p[g[t + 2]]);
      EXPECT_GT(glm::dot(v[f[t + 2]].normal, normal), 0.9999f) << "triangle " << t / 3;
    }
  }
}

// Triangles may share their last vertex only when they lie in one plane (the halves of a quad);
// the layout stays near one vertex per place instead of three per triangle.
TEST(FlatMesh, OnlyTrianglesInOnePlaneShareTheirLastCorner) {
  for (Mesh kind : kAllMeshes) {
    SCOPED_TRACE(static_cast<int>(kind));
    const MeshGeometry geometry = MeshGeometry::Build(kind);
    const FlatMesh flat = FlatMesh::From(geometry);
    const auto& v = flat.vertices();
    const auto& f = flat.indices();
    for (std::size_t t = 0; t < f.size(); t += 3) {
      const glm::vec3 normal =
          FaceNormal(v[f[t]].position, v[f[t + 1]].position, v[f[t + 2]].position);
      for (std::size_t u = 0; u < t; u += 3) {
        if (f[u + 2] != f[t + 2]) continue;
        const glm::vec3 other =
            FaceNormal(v[f[u]].position, v[f[u + 1]].position, v[f[u + 2]].position);
        EXPECT_GT(glm::dot(normal, other), 0.9999f)
            << "triangles " << u / 3 << " and " << t / 3 << " share a last corner across a bend";
      }
    }
    EXPECT_LE(v.size(), geometry.positions().size() * 3 / 2);
  }
}

TEST(FlatMesh, BoxWithoutTopKeepsEveryFaceButTheTop) {
  const MeshGeometry geometry = MeshGeometry::BuildBoxWithoutTop();
  const FlatMesh flat = FlatMesh::From(geometry);
  const auto& v = flat.vertices();
  const auto& f = flat.indices();
  std::set<std::array<int, 3>> faces;
  for (std::size_t t = 0; t < f.size(); t += 3) {
    const glm::vec3 n = glm::round(v[f[t + 2]].normal);
    faces.insert({static_cast<int>(n.x), static_cast<int>(n.y), static_cast<int>(n.z)});
  }
  EXPECT_EQ(f.size(), 10u * 3u);
  EXPECT_EQ(faces, (std::set<std::array<int, 3>>{
                       {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}));
}

}  // namespace
}  // namespace sushi
