#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/nav/nav_box.h"

namespace sushi {

// A uniform grid over a list of boxes, so that a point or a segment is tested only against the
// boxes near it. It only ever leaves boxes out that cannot touch the query (each box is filed in
// every cell its bounding rectangle, padded, reaches), so a test through it gives the same answer
// as one over every box. Queries mark boxes as they meet them: main thread only.
class NavBoxIndex {
 public:
  NavBoxIndex() = default;
  explicit NavBoxIndex(const std::vector<NavBox>& boxes);

  // Calls `visit(index)` once for every box that may contain p; stops when it returns true.
  template <typename Visit>
  bool AnyNear(glm::vec2 p, Visit&& visit) const;
  // Calls `visit(index)` once for every box whose bounding rectangle may meet the segment a–b;
  // stops (and returns true) when it returns true.
  template <typename Visit>
  bool AnyAlong(glm::vec2 a, glm::vec2 b, Visit&& visit) const;

 private:
  int Column(float x) const;
  int Row(float z) const;

  glm::vec2 origin_{0.0f, 0.0f};
  float cellSize_ = 1.0f;
  int columns_ = 0;
  int rows_ = 0;
  // Cell c's boxes are boxes_[firstBox_[c] .. firstBox_[c + 1]).
  std::vector<int> firstBox_;
  std::vector<int> boxes_;
  mutable std::vector<std::uint32_t> seen_;
  mutable std::uint32_t mark_ = 0;
};

template <typename Visit>
bool NavBoxIndex::AnyNear(glm::vec2 p, Visit&& visit) const {
  if (columns_ == 0) return false;
  const int cell = Row(p.y) * columns_ + Column(p.x);
  for (int i = firstBox_[cell]; i < firstBox_[cell + 1]; ++i) {
    if (visit(boxes_[static_cast<std::size_t>(i)])) return true;
  }
  return false;
}

template <typename Visit>
bool NavBoxIndex::AnyAlong(glm::vec2 a, glm::vec2 b, Visit&& visit) const {
  if (columns_ == 0) return false;
  if (++mark_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    mark_ = 1;
  }
  // Row by row from a's end to b's, the columns the segment spans inside each row (widened by a
  // cell on each side so that rounding never drops one), also from a's side: a walk that is
  // blocked is mostly blocked near its start, and the search stops at the first box that blocks.
  const int rowA = Row(a.y);
  const int rowB = Row(b.y);
  const int rowStep = rowA <= rowB ? 1 : -1;
  const bool isRightward = a.x <= b.x;
  const float dz = b.y - a.y;
  for (int row = rowA;; row += rowStep) {
    float x0 = a.x;
    float x1 = b.x;
    if (rowA != rowB && dz != 0.0f) {
      const float z0 = origin_.y + cellSize_ * static_cast<float>(row);
      const float z1 = z0 + cellSize_;
      float t0 = (z0 - a.y) / dz;
      float t1 = (z1 - a.y) / dz;
      if (t0 > t1) std::swap(t0, t1);
      t0 = t0 < 0.0f ? 0.0f : t0;
      t1 = t1 > 1.0f ? 1.0f : t1;
      x0 = a.x + (b.x - a.x) * t0;
      x1 = a.x + (b.x - a.x) * t1;
    }
    int c0 = Column(x0 < x1 ? x0 : x1) - 1;
    int c1 = Column(x0 < x1 ? x1 : x0) + 1;
    c0 = c0 < 0 ? 0 : c0;
    c1 = c1 >= columns_ ? columns_ - 1 : c1;
    for (int k = 0; k <= c1 - c0; ++k) {
      const int column = isRightward ? c0 + k : c1 - k;
      const int cell = row * columns_ + column;
      for (int i = firstBox_[cell]; i < firstBox_[cell + 1]; ++i) {
        const int box = boxes_[static_cast<std::size_t>(i)];
        std::uint32_t& seen = seen_[static_cast<std::size_t>(box)];
        if (seen == mark_) continue;
        seen = mark_;
        if (visit(box)) return true;
      }
    }
    if (row == rowB) break;
  }
  return false;
}

}  // namespace sushi
