#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/trigger/trigger_cell_table.h"
#include "platform/trigger/trigger_shape.h"

namespace sushi {

// The grid under the trigger broadphase: a uniform grid of cubic cells, of which only those
// something touches exist. An item is filed under every cell its bounds touch, with its bounds
// beside its number, so that a query rejects the many neighbours it does not touch from the cell's
// own memory. Every item remembers where it is filed: a query reads its own cells without looking
// any up, an item filed again within the same cells only has its bounds rewritten there, and one
// that moved on touches only the cells it left and entered. An item that would span more than
// kMaxCellsPerItem cells goes into one list that every query visits instead, so a huge zone costs
// one check per query rather than thousands of cells.
class TriggerGrid {
 public:
  static constexpr int kMaxCellsPerItem = 64;

  // A box of cells, both corners included.
  struct CellRange {
    glm::ivec3 min{0};
    glm::ivec3 max{-1};

    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool isOversized() const;
    bool Contains(glm::ivec3 cell) const {
      return glm::all(glm::greaterThanEqual(cell, min)) && glm::all(glm::lessThanEqual(cell, max));
    }
    bool operator==(const CellRange& other) const { return min == other.min && max == other.max; }
  };

  explicit TriggerGrid(float cellSize);

  float cellSize() const { return cellSize_; }

  // Files `item`, a small number that is not negative (an index), under the cells of `bounds`; an
  // item filed already is filed again where its new bounds are.
  void File(int item, const TriggerBounds& bounds);
  // Takes `item` out of the grid; nothing happens if it is not filed.
  void Remove(int item);

  // Appends to `found` every other item whose bounds overlap those of `item` (touching counts),
  // each once. `item` must be filed.
  void CollectOverlapping(int item, std::vector<int>& found) const;

 private:
  // Cell coordinates are kept within 21 bits each so that three fit in one key.
  static constexpr int kCoordinateLimit = (1 << 20) - 1;

  // An item as a cell holds it: its bounds and its number, laid out as two rows of four so that
  // the overlap test compares a whole corner at once where the processor can.
  struct alignas(16) Item {
    glm::vec3 min{0.0f};
    int id = 0;
    glm::vec3 max{0.0f};
    float unused = 0.0f;
  };
  // The bounds a query tests items against, in the same rows.
  struct alignas(16) Probe {
    float max[4] = {};
    float min[4] = {};
  };
  struct Cell {
    std::vector<Item> items;
    glm::ivec3 at{0};
  };
  // One cell an item is filed under, and the item's index in that cell's list.
  struct Place {
    int cell = 0;
    int slot = 0;
  };
  // Where one item is filed.
  struct Filing {
    // As filed in each of its cells.
    Item item;
    CellRange range;
    bool isFiled = false;
    // In `oversized_`, at `oversizedSlot`, rather than in cells.
    bool isOversized = false;
    int oversizedSlot = -1;
    // Walking the range z, then y, then x.
    std::vector<Place> places;
  };

  static Item ItemOf(int id, const TriggerBounds& bounds);
  // The cells an item's bounds cover; empty for bounds with a NaN corner.
  CellRange RangeOf(const TriggerBounds& bounds) const;
  static bool Overlaps(const Item& item, const Probe& probe);
  void CollectInCell(const Cell& cell, int item, const Probe& probe, const CellRange& range,
                     std::vector<int>& found) const;
  void FileAnew(Filing& filing);
  void Refile(Filing& filing, const CellRange& range);
  void Unfile(Filing& filing);
  Place AddToCell(glm::ivec3 at, const Item& item);
  void TakeFromCell(Place place);

  static TriggerCellTable::Key KeyOf(glm::ivec3 cell);
  // Cells are centred on the origin rather than starting there, so that the many volumes standing
  // on a floor at height 0 fill one layer of cells, not two.
  static constexpr float kCellShift = 0.5f;
  // Clamped first, so that the conversion is defined; rounded down by hand, which is much cheaper
  // than a call to floor. Every bound goes through the same sum, so bounds that touch share a cell.
  int CellOf(float coordinate) const {
    const float cell =
        std::clamp(coordinate * cellsPerUnit_ + kCellShift, -static_cast<float>(kCoordinateLimit),
                   static_cast<float>(kCoordinateLimit));
    const int truncated = static_cast<int>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated;
  }
  // Whether `at`, a cell of `range` the item is filed under, is the first (lowest on every axis)
  // cell that the item's range shares with `range`.
  bool IsFirstShared(const Item& item, const CellRange& range, glm::ivec3 at) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (at[axis] != range.min[axis] && CellOf(item.min[axis]) != at[axis]) return false;
    }
    return true;
  }

  float cellSize_ = 1.0f;
  float cellsPerUnit_ = 1.0f;
  TriggerCellTable index_;
  // By the numbers the index gives.
  std::vector<Cell> cells_;
  std::vector<Item> oversized_;
  // By item.
  std::vector<Filing> filings_;
  // Scratch list of one refiling, kept for its capacity.
  std::vector<Place> places_;
};

}  // namespace sushi
