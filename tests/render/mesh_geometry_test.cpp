#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "render/mesh_geometry.h"

namespace sushi {
namespace {

using Mesh = MeshRenderer::Mesh;

struct SizeCase {
  Mesh mesh;
  glm::vec3 min;
  glm::vec3 max;
};

// Content code builds its models from these sizes; a primitive of another size would put every
// compound model out of shape.
TEST(MeshGeometry, EveryKindHasItsDocumentedSize) {
  const SizeCase cases[] = {
      {Mesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Mesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Mesh::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Mesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Mesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {Mesh::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mesh));
    const MeshGeometry geometry = MeshGeometry::Build(c.mesh);
    ASSERT_FALSE(geometry.indices().empty());
    EXPECT_EQ(geometry.indices().size() % 3, 0u);
    for (std::uint16_t index : geometry.indices()) ASSERT_LT(index, geometry.positions().size());
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(geometry.boundsMin()[axis], c.min[axis], 1e-5f);
      EXPECT_NEAR(geometry.boundsMax()[axis], c.max[axis], 1e-5f);
    }
  }
}

// The outward side of each triangle, and its centre.
std::vector<std::pair<glm::vec3, glm::vec3>> Faces(const MeshGeometry& geometry) {
  std::vector<std::pair<glm::vec3, glm::vec3>> faces;
  const auto& p = geometry.positions();
  const auto& i = geometry.indices();
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const glm::vec3 a = p[i[t]];
    const glm::vec3 b = p[i[t + 1]];
    const glm::vec3 c = p[i[t + 2]];
    faces.emplace_back(glm::cross(b - a, c - a), (a + b + c) / 3.0f);
  }
  return faces;
}

// Every primitive is convex around its centre, so each face must turn away from it: a face wound
// the wrong way would be culled and the inside of the mesh would show instead.
TEST(MeshGeometry, FacesTurnOutwardAndNoneIsDegenerate) {
  for (Mesh mesh : {Mesh::Box, Mesh::Sphere, Mesh::Cylinder, Mesh::Cone, Mesh::Capsule}) {
    SCOPED_TRACE(static_cast<int>(mesh));
    const auto faces = Faces(MeshGeometry::Build(mesh));
    for (std::size_t f = 0; f < faces.size(); ++f) {
      ASSERT_GT(glm::length(faces[f].first), 1e-6f) << "triangle " << f;
      ASSERT_GT(glm::dot(glm::normalize(faces[f].first), faces[f].second), 0.0f)
          << "triangle " << f;
    }
  }
}

TEST(MeshGeometry, PlaneFacesUp) {
  const auto faces = Faces(MeshGeometry::Build(Mesh::Plane));
  ASSERT_EQ(faces.size(), 2u);
  for (const auto& face : faces) {
    EXPECT_EQ(glm::normalize(face.first), glm::vec3(0.0f, 1.0f, 0.0f));
  }
}

// A closed mesh shares its corners: each edge borders exactly two triangles, once each way.
TEST(MeshGeometry, ClosedMeshesHaveNoHoles) {
  for (Mesh mesh : {Mesh::Box, Mesh::Sphere, Mesh::Cylinder, Mesh::Cone, Mesh::Capsule}) {
    SCOPED_TRACE(static_cast<int>(mesh));
    const MeshGeometry geometry = MeshGeometry::Build(mesh);
    std::map<std::pair<int, int>, int> edges;
    const auto& i = geometry.indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
      for (int k = 0; k < 3; ++k) ++edges[{i[t + k], i[t + (k + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1);
      EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
          << "edge " << edge.first << "-" << edge.second << " borders one triangle only";
    }
  }
}

}  // namespace
}  // namespace sushi
