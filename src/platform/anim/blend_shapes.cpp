/*
 * Holds a mesh's deformation weights in a vector whose positions are the shape indices, with index
 * lookups going through ShapeAt so that a bad index reads as an empty name or weight 0.
 */
#include "platform/anim/blend_shapes.h"

#include <algorithm>
#include <cmath>

namespace sushi {

namespace {

// ShapeName returns a reference, so its fallback has to outlive the call.
const std::string kNoName;

}  // namespace

BlendShapes::BlendShapes(std::vector<std::string> shapeNames) {
  for (std::string& name : shapeNames) shapes_.push_back({std::move(name), 0.0f});
}

const std::string& BlendShapes::ShapeName(int index) const {
  const Shape* shape = ShapeAt(index);
  return shape != nullptr ? shape->name : kNoName;
}

int BlendShapes::FindShape(std::string_view name) const {
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    if (shapes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float BlendShapes::GetWeight(int index) const {
  const Shape* shape = ShapeAt(index);
  return shape != nullptr ? shape->weight : 0.0f;
}

void BlendShapes::SetWeight(int index, float weight) {
  if (ShapeAt(index) == nullptr) return;
  // A NaN weight would reach the renderer's vertices: it counts as none.
  const float sane = std::isnan(weight) ? 0.0f : weight;
  // std::clamp hands a NaN back unchanged, hence the test before it; 130 is stored as 100 and -5
  // as 0.
  shapes_[static_cast<std::size_t>(index)].weight = std::clamp(sane, 0.0f, kMaxWeight);
}

const BlendShapes::Shape* BlendShapes::ShapeAt(int index) const {
  if (index < 0 || index >= shapeCount()) return nullptr;
  return &shapes_[static_cast<std::size_t>(index)];
}

}  // namespace sushi
