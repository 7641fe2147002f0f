#include "render/mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sushi {

namespace {

constexpr int kRoundSegments = 12;
constexpr int kSphereRings = 8;
constexpr int kCapsuleRings = 3;  // per half sphere
// Profile points this close to the axis are on it (sin(pi) is not quite 0 in floats).
constexpr float kOnAxis = 1e-5f;

// Points of a half circle of `radius` about (0, centre) from angle `from` to `to` (radians from
// the bottom pole), `steps` steps, both ends included.
void AddArc(std::vector<float>& radii, std::vector<float>& heights, float radius, float centre,
            float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    radii.push_back(radius * std::sin(angle));
    heights.push_back(centre - radius * std::cos(angle));
  }
}

}  // namespace

MeshGeometry MeshGeometry::Build(MeshRenderer::Mesh kind) {
  using Mesh = MeshRenderer::Mesh;
  constexpr float kPi = std::numbers::pi_v<float>;
  MeshGeometry geometry;
  std::vector<float> radii;
  std::vector<float> heights;
  switch (kind) {
    case Mesh::Box:
      geometry.AddBox();
      break;
    case Mesh::Plane:
      geometry.AddPlane();
      break;
    case Mesh::Sphere:
      AddArc(radii, heights, 0.5f, 0.0f, 0.0f, kPi, kSphereRings);
      break;
    case Mesh::Capsule:
      AddArc(radii, heights, 0.5f, -0.5f, 0.0f, kPi / 2, kCapsuleRings);
      AddArc(radii, heights, 0.5f, 0.5f, kPi / 2, kPi, kCapsuleRings);
      break;
    case Mesh::Cylinder:
      radii = {0.0f, 0.5f, 0.5f, 0.0f};
      heights = {-0.5f, -0.5f, 0.5f, 0.5f};
      break;
    case Mesh::Cone:
      radii = {0.0f, 0.5f, 0.0f};
      heights = {-0.5f, -0.5f, 0.5f};
      break;
  }
  if (!radii.empty()) {
    std::vector<ProfilePoint> profile;
    for (std::size_t i = 0; i < radii.size(); ++i) profile.push_back({radii[i], heights[i]});
    geometry.AddRevolution(profile, kRoundSegments);
  }
  geometry.ComputeBounds();
  return geometry;
}

MeshGeometry MeshGeometry::BuildBoxWithoutTop() {
  MeshGeometry geometry;
  geometry.AddBox(false);
  geometry.ComputeBounds();
  return geometry;
}

std::uint16_t MeshGeometry::AddPoint(glm::vec3 position) {
  positions_.push_back(position);
  return static_cast<std::uint16_t>(positions_.size() - 1);
}

void MeshGeometry::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  const glm::vec3 pa = positions_[a];
  const glm::vec3 cross = glm::cross(positions_[b] - pa, positions_[c] - pa);
  if (glm::length(cross) < 1e-7f) return;  // at a pole of a revolution: nothing to draw
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshGeometry::AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshGeometry::AddBox(bool hasTop) {
  // Corner i has x, y, z at +0.5 where bit 0, 1, 2 of i is set.
  for (int i = 0; i < 8; ++i) {
    AddPoint({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  }
  AddQuad(1, 3, 7, 5);              // +x
  AddQuad(4, 6, 2, 0);              // -x
  if (hasTop) AddQuad(2, 6, 7, 3);  // +y
  AddQuad(4, 0, 1, 5);              // -y
  AddQuad(5, 7, 6, 4);              // +z
  AddQuad(0, 2, 3, 1);              // -z
}

void MeshGeometry::AddPlane() {
  const std::uint16_t a = AddPoint({-0.5f, 0, 0.5f});
  const std::uint16_t b = AddPoint({0.5f, 0, 0.5f});
  const std::uint16_t c = AddPoint({0.5f, 0, -0.5f});
  const std::uint16_t d = AddPoint({-0.5f, 0, -0.5f});
  AddQuad(a, b, c, d);
}

void MeshGeometry::AddRevolution(const std::vector<ProfilePoint>& profile, int segments) {
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  // One ring of points per profile point (a single point on the axis); segment `segments` is
  // segment 0 again.
  std::vector<std::uint16_t> ringStart;
  for (const ProfilePoint& p : profile) {
    ringStart.push_back(static_cast<std::uint16_t>(positions_.size()));
    const int count = p.radius > kOnAxis ? segments : 1;
    for (int s = 0; s < count; ++s) {
      // Segment angles follow the engine's heading: a positive turn takes +z toward +x.
      const float angle = kTurn * static_cast<float>(s) / static_cast<float>(segments);
      AddPoint({p.radius * std::sin(angle), p.height, p.radius * std::cos(angle)});
    }
  }
  const auto at = [&](std::size_t ring, int segment) {
    if (profile[ring].radius <= kOnAxis) return ringStart[ring];
    return static_cast<std::uint16_t>(ringStart[ring] + segment % segments);
  };
  for (std::size_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (int s = 0; s < segments; ++s) {
      AddQuad(at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s));
    }
  }
}

void MeshGeometry::ComputeBounds() {
  if (positions_.empty()) return;
  boundsMin_ = boundsMax_ = positions_.front();
  for (const glm::vec3& p : positions_) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

}  // namespace sushi
