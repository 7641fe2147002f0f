#pragma once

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

  void Insert(int item, const CellRange& range);
  // `range` must be the one the item was inserted with.
  void Remove(int item, const CellRange& range);
  void Clear();

  // Calls visit(item) for every item filed under a cell of `range` and for every oversized item.
  // An item filed under several of these cells is visited once per cell: callers mark what they
  // have seen. `visit` must not change the grid.
  template <class Visit>
  void ForEachNear(const CellRange& range, Visit&& visit) const {
    if (range.isEmpty()) return;
    for (int item : oversized_) visit(item);
    if (range.isOversized()) {
      for (const std::vector<int>& cell : cells_.cells()) {
        for (int item : cell) visit(item);
      }
      return;
    }
    for (int z = range.min.z; z <= range.max.z; ++z) {
      for (int y = range.min.y; y <= range.max.y; ++y) {
        for (int x = range.min.x; x <= range.max.x; ++x) {
          const std::vector<int>* cell = cells_.Find(KeyOf(x, y, z));
          if (cell == nullptr) continue;
          for (int item : *cell) visit(item);
        }
      }
    }
  }

 private:
  static TriggerCellTable::Key KeyOf(int x, int y, int z);

  float cellSize_ = 1.0f;
  float cellsPerUnit_ = 1.0f;
  TriggerCellTable cells_;
  std::vector<int> oversized_;
};

}  // namespace sushi
