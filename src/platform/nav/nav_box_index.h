#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/nav/nav_box.h"

namespace sushi {

// A uniform grid over a list of boxes, so that a point or a segment is tested only against the
// boxes near it. It only ever leaves boxes out that cannot touch the query (each box is filed in
// every cell its bounding rectangle, padded, reaches), so a test through it gives the same answer
// as one over every box. AnyAlong marks boxes as it meets them: main thread only, and not from
// inside another AnyAlong.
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
  // Offers every box once, `visit(index)`, those filed near a finite p first: the cell of p, then
  // each ring of cells around the cells before. After each ring it asks `isDone(reach)`, where
  // every box not offered yet lies farther from p than `reach` (by the padding at least, so that
  // rounding cannot bring one nearer), and stops when it returns true. The last ring, after which
  // every box has been offered, has an infinite reach. It marks nothing: `visit` and `isDone` may
  // ask the index anything.
  template <typename Visit, typename IsDone>
  void NearestFirst(glm::vec2 p, Visit&& visit, IsDone&& isDone) const;

 private:
  // The cells a box is filed in: columns c0..c1 of rows r0..r1.
  struct CellSpan {
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
  };

  int Column(float x) const;
  int Row(float z) const;
  // How far p lies from the cells past ring `ring` around the cell (column, row).
  float ReachPastRing(glm::vec2 p, int column, int row, int ring) const;
  template <typename Visit>
  void VisitFirstMetIn(int column, int row, int cellColumn, int cellRow, Visit& visit) const;

  glm::vec2 origin_{0.0f, 0.0f};
  float cellSize_ = 1.0f;
  int columns_ = 0;
  int rows_ = 0;
  // Cell c's boxes are boxes_[firstBox_[c] .. firstBox_[c + 1]).
  std::vector<int> firstBox_;
  std::vector<int> boxes_;
  std::vector<CellSpan> spans_;  // by box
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

template <typename Visit, typename IsDone>
void NavBoxIndex::NearestFirst(glm::vec2 p, Visit&& visit, IsDone&& isDone) const {
  if (columns_ == 0) {
    isDone(std::numeric_limits<float>::infinity());
    return;
  }
  const int column = Column(p.x);
  const int row = Row(p.y);
  const int lastRing = std::max({column, columns_ - 1 - column, row, rows_ - 1 - row});
  for (int ring = 0; ring <= lastRing; ++ring) {
    const int left = column - ring;
    const int right = column + ring;
    for (int r = std::max(row - ring, 0); r <= std::min(row + ring, rows_ - 1); ++r) {
      if (r == row - ring || r == row + ring) {  // the ring's first and last rows: whole
        for (int c = std::max(left, 0); c <= std::min(right, columns_ - 1); ++c) {
          VisitFirstMetIn(column, row, c, r, visit);
        }
        continue;
      }
      if (left >= 0) VisitFirstMetIn(column, row, left, r, visit);  // the rows between: both ends
      if (right < columns_) VisitFirstMetIn(column, row, right, r, visit);
    }
    if (isDone(ReachPastRing(p, column, row, ring))) return;
  }
}

// A box is offered in one of its cells only: the one nearest the cell (column, row) the walk
// started from, which lies in the first ring that meets the box.
template <typename Visit>
void NavBoxIndex::VisitFirstMetIn(int column, int row, int cellColumn, int cellRow,
                                  Visit& visit) const {
  const int cell = cellRow * columns_ + cellColumn;
  for (int i = firstBox_[cell]; i < firstBox_[cell + 1]; ++i) {
    const int box = boxes_[static_cast<std::size_t>(i)];
    const CellSpan& span = spans_[static_cast<std::size_t>(box)];
    if (std::clamp(column, span.c0, span.c1) == cellColumn &&
        std::clamp(row, span.r0, span.r1) == cellRow) {
      visit(box);
    }
  }
}

}  // namespace sushi
