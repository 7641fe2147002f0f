#include "platform/nav/nav_box_index.h"

#include <algorithm>
#include <cmath>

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

  // Counted first, then filled: one flat list of cells.
  const auto cellsOf = [&](const NavBox& box, auto&& each) {
    const int c0 = Column(box.BoundsMin().x - pad);
    const int c1 = Column(box.BoundsMax().x + pad);
    const int r0 = Row(box.BoundsMin().y - pad);
    const int r1 = Row(box.BoundsMax().y + pad);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) each(r * columns_ + c);
    }
  };
  const std::size_t cellCount =
      static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  firstBox_.assign(cellCount + 1, 0);
  for (const NavBox& box : boxes) cellsOf(box, [&](int cell) { ++firstBox_[cell + 1]; });
  for (std::size_t c = 0; c < cellCount; ++c) firstBox_[c + 1] += firstBox_[c];
  boxes_.resize(static_cast<std::size_t>(firstBox_[cellCount]));
  std::vector<int> fill(firstBox_.begin(), firstBox_.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    cellsOf(boxes[i], [&](int cell) {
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

}  // namespace sushi
