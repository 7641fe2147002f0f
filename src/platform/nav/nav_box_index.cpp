#include "platform/nav/nav_box_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sushi {

namespace {

// About this many boxes' bounding rectangles to a cell, and at most this many cells a box.
constexpr float kBoxesPerCell = 2.0f;
constexpr int kMaxCellsPerSide = 256;
// Bounding rectangles are padded by this share of a cell before filing: rounding in a box's own
// tests can never reach that far past its rectangle.
constexpr float kPadShare = 0.01f;

}  // namespace

NavBoxIndex::NavBoxIndex(const std::vector<NavBox>& boxes) : seen_(boxes.size(), 0u) {
  if (boxes.empty()) return;
  glm::vec2 lo = boxes.front().BoundsMin();
  glm::vec2 hi = boxes.front().BoundsMax();
  for (const NavBox& box : boxes) {
    lo = {std::min(lo.x, box.BoundsMin().x), std::min(lo.y, box.BoundsMin().y)};
    hi = {std::max(hi.x, box.BoundsMax().x), std::max(hi.y, box.BoundsMax().y)};
  }
  const glm::vec2 size = hi - lo;
  const float area = std::max(size.x * size.y, 1e-6f);
  cellSize_ = std::sqrt(area * kBoxesPerCell / static_cast<float>(boxes.size()));
  cellSize_ = std::max({cellSize_, size.x / kMaxCellsPerSide, size.y / kMaxCellsPerSide, 1e-3f});
  const float pad = cellSize_ * kPadShare;
  origin_ = lo - glm::vec2(pad, pad);
  columns_ = std::max(1, static_cast<int>(std::ceil((size.x + 2.0f * pad) / cellSize_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((size.y + 2.0f * pad) / cellSize_)));

  spans_.reserve(boxes.size());
  for (const NavBox& box : boxes) {
    spans_.push_back({Column(box.BoundsMin().x - pad), Column(box.BoundsMax().x + pad),
                      Row(box.BoundsMin().y - pad), Row(box.BoundsMax().y + pad)});
  }
  // Counted first, then filled: one flat list of cells.
  const auto cellsOf = [&](std::size_t box, auto&& each) {
    const CellSpan& span = spans_[box];
    for (int r = span.r0; r <= span.r1; ++r) {
      for (int c = span.c0; c <= span.c1; ++c) each(r * columns_ + c);
    }
  };
  const std::size_t cellCount =
      static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  firstBox_.assign(cellCount + 1, 0);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    cellsOf(i, [&](int cell) { ++firstBox_[cell + 1]; });
  for (std::size_t c = 0; c < cellCount; ++c) firstBox_[c + 1] += firstBox_[c];
  boxes_.resize(static_cast<std::size_t>(firstBox_[cellCount]));
  std::vector<int> fill(firstBox_.begin(), firstBox_.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    cellsOf(i, [&](int cell) {
      boxes_[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell)]++)] =
          static_cast<int>(i);
    });
  }
}

// Points outside the grid fall into its edge cells, which is where any box near them is filed.
int NavBoxIndex::Column(float x) const {
  const float cell = std::floor((x - origin_.x) / cellSize_);
  if (!(cell > 0.0f)) return 0;
  return cell >= static_cast<float>(columns_) ? columns_ - 1 : static_cast<int>(cell);
}

int NavBoxIndex::Row(float z) const {
  const float cell = std::floor((z - origin_.y) / cellSize_);
  if (!(cell > 0.0f)) return 0;
  return cell >= static_cast<float>(rows_) ? rows_ - 1 : static_cast<int>(cell);
}

// A box not met by ring `ring` has all its cells on one side past the ring, and its rectangle
// lies the padding inside them: beyond the nearest line between the ring and cells past it. A side
// where the ring has reached the grid's edge has none.
float NavBoxIndex::ReachPastRing(glm::vec2 p, int column, int row, int ring) const {
  float reach = std::numeric_limits<float>::infinity();
  const auto lineX = [&](int c) { return origin_.x + cellSize_ * static_cast<float>(c); };
  const auto lineZ = [&](int r) { return origin_.y + cellSize_ * static_cast<float>(r); };
  if (column - ring > 0) reach = std::min(reach, p.x - lineX(column - ring));
  if (column + ring < columns_ - 1) reach = std::min(reach, lineX(column + ring + 1) - p.x);
  if (row - ring > 0) reach = std::min(reach, p.y - lineZ(row - ring));
  if (row + ring < rows_ - 1) reach = std::min(reach, lineZ(row + ring + 1) - p.y);
  return std::max(reach, 0.0f);
}

}  // namespace sushi
