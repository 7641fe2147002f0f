#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace sushi {

// The blend shapes of an object's mesh: named deformations, each with a weight from 0 (none) to
// 100 (full), that the renderer applies when it draws the mesh (the backpack swells with the
// catch). Index 0 is the first shape named. Reacts to nothing: it has no per-frame work.
class BlendShapes : public Component {
 public:
  BlendShapes() = default;
  // The mesh's shapes, in index order, all at weight 0.
  explicit BlendShapes(std::vector<std::string> shapeNames);

  static constexpr float kMaxWeight = 100.0f;

  int shapeCount() const { return static_cast<int>(shapes_.size()); }
  // Empty for an index the mesh does not have.
  const std::string& ShapeName(int index) const;
  // -1 for a name the mesh does not have.
  int FindShape(std::string_view name) const;

  // The weight of shape `index`, 0 for an index the mesh does not have.
  float GetWeight(int index) const;
  // Clamped to 0..100; an index the mesh does not have is ignored.
  void SetWeight(int index, float weight);

 private:
  struct Shape {
    std::string name;
    float weight = 0.0f;
  };

  const Shape* ShapeAt(int index) const;

  std::vector<Shape> shapes_;
};

}  // namespace sushi
