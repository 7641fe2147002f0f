#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh_renderer.h"

namespace sushi {

// The triangles of one primitive mesh kind, in the sizes `MeshRenderer` documents: corner
// positions shared between triangles, and three indices a triangle, each wound so that
// cross(b - a, c - a) points outward. There are no normals: the shader shades every triangle
// flat from its own plane, which gives the low-poly look and keeps the vertex count small.
// Built once on the CPU; the mesh library uploads it.
class MeshGeometry {
 public:
  static MeshGeometry Build(MeshRenderer::Mesh kind);
  // The unit box without its top face: the sides and underside of a ground, whose top is drawn
  // as a grid of its own.
  static MeshGeometry BuildBoxWithoutTop();

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<std::uint16_t>& indices() const { return indices_; }
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }

 private:
  // A point of a profile turned about the y axis: its distance from the axis and its height.
  struct ProfilePoint {
    float radius = 0.0f;
    float height = 0.0f;
  };

  std::uint16_t AddPoint(glm::vec3 position);
  void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
  void AddBox(bool hasTop = true);
  void AddPlane();
  // Turns a profile (from the bottom to the top) about the y axis in `segments` steps; a point
  // on the axis closes the surface there.
  void AddRevolution(const std::vector<ProfilePoint>& profile, int segments);
  void ComputeBounds();

  std::vector<glm::vec3> positions_;
  std::vector<std::uint16_t> indices_;
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
};

}  // namespace sushi
