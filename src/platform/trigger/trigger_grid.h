#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/trigger/trigger_cell_table.h"
#include "platform/trigger/trigger_shape.h"

namespace sushi {

// The broadphase of the trigger volumes: a uniform grid of cubic cells, hashed so that only the
// cells something touches cost memory (see TriggerCellTable). An item is filed under every cell its
// bounds touch; an item that would span more than kMaxCellsPerItem cells goes into one list that
// every query visits instead, so a huge zone costs one check per query rather than thousands of
// cells.
class TriggerGrid {
 public:
  static constexpr int kMaxCellsPerItem = 64;

  // The cells that bounds cover, both corners included. Empty for bounds with a NaN corner.
  struct CellRange {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};

    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool isOversized() const;
    bool operator==(const CellRange& other) const { return min == other.min && max == other.max; }
  };

  explicit TriggerGrid(float cellSize);

  float cellSize() const { return cellSize_; }
  CellRange RangeOf(const TriggerBounds& bounds) const;

  // `range` must be RangeOf(bounds).
  void Insert(int item, const TriggerBounds& bounds, const CellRange& range);
  // `range` must be the one the item was inserted with.
  void Remove(int item, const CellRange& range);
  // New bounds for an item whose cells stay the same: `range` is both its old and new range.
  void Refile(int item, const TriggerBounds& bounds, const CellRange& range);
  void Clear();

  // Calls visit(item) once for every item whose bounds overlap `bounds` (touching counts), an item
  // filed with the same bounds included. `range` must be RangeOf(bounds). The bounds are read from
  // the cells; an item filed under several cells is told of in the first cell both ranges share.
  // `visit` must not change the grid.
  template <class Visit>
  void ForEachOverlapping(const TriggerBounds& bounds, const CellRange& range,
                          Visit&& visit) const {
    if (range.isEmpty()) return;
    for (const TriggerCellItem& item : oversized_) {
      if (item.bounds.Overlaps(bounds)) visit(item.id);
    }
    if (range.isOversized()) {
      // Every cell is visited: an item is told of in the first cell it shares with the range.
      const std::vector<std::vector<TriggerCellItem>>& cells = cells_.cells();
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const glm::ivec3 at = CellAt(cells_.keys()[c]);
        // A cell outside the range is never the first one it shares with an item.
        if (glm::any(glm::lessThan(at, range.min)) || glm::any(glm::greaterThan(at, range.max)))
          continue;
        for (const TriggerCellItem& item : cells[c]) {
          if (item.bounds.Overlaps(bounds) && IsFirstShared(item, range, at)) visit(item.id);
        }
      }
      return;
    }
    for (int z = range.min.z; z <= range.max.z; ++z) {
      for (int y = range.min.y; y <= range.max.y; ++y) {
        for (int x = range.min.x; x <= range.max.x; ++x) {
          const std::vector<TriggerCellItem>* cell = cells_.Find(KeyOf(x, y, z));
          if (cell == nullptr) continue;
          const glm::ivec3 at{x, y, z};
          for (const TriggerCellItem& item : *cell) {
            if (item.bounds.Overlaps(bounds) && IsFirstShared(item, range, at)) visit(item.id);
          }
        }
      }
    }
  }

 private:
  // Cell coordinates are kept within 21 bits each so that three fit in one key.
  static constexpr int kCoordinateLimit = (1 << 20) - 1;

  static TriggerCellTable::Key KeyOf(int x, int y, int z);
  static glm::ivec3 CellAt(TriggerCellTable::Key key);
  glm::ivec3 CellOf(glm::vec3 point) const;
  // Clamped first, so that the conversion is defined; rounded down by hand, which is much cheaper
  // than a call to floor. Every bound goes through the same sum, so bounds that touch share a cell.
  int CellOf(float coordinate) const {
    const float cell = std::clamp(coordinate * cellsPerUnit_, -static_cast<float>(kCoordinateLimit),
                                  static_cast<float>(kCoordinateLimit));
    const int truncated = static_cast<int>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated;
  }
  // Whether `at`, a cell of `range` the item is filed under, is the first (lowest on every axis)
  // cell that the item's range shares with `range`.
  bool IsFirstShared(const TriggerCellItem& item, const CellRange& range, glm::ivec3 at) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (at[axis] != range.min[axis] && CellOf(item.bounds.min[axis]) != at[axis]) return false;
    }
    return true;
  }

  float cellSize_ = 1.0f;
  float cellsPerUnit_ = 1.0f;
  TriggerCellTable cells_;
  std::vector<TriggerCellItem> oversized_;
};

}  // namespace sushi
