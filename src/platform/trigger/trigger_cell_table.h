#pragma once

#include <cstdint>
#include <vector>

namespace sushi {

// The occupied cells of the trigger grid: a map from a cell's key to the items filed under it.
// Open addressing with a power-of-two table and a multiplicative hash, because a query looks up a
// few cells for every moved volume every frame and a general hash map spends most of that time
// dividing. Cells are never taken out: one that empties keeps its (empty) list.
class TriggerCellTable {
 public:
  // Keys are never 0; 0 marks a free slot.
  using Key = std::uint64_t;

  // The items of a cell, or null when nothing was ever filed there.
  const std::vector<int>* Find(Key key) const;
  std::vector<int>& FindOrAdd(Key key);
  void Clear();

  // Every cell, in no particular but a repeatable order.
  const std::vector<std::vector<int>>& cells() const { return cells_; }

 private:
  struct Slot {
    Key key = 0;
    int cell = -1;
  };

  std::size_t SlotOf(Key key) const;
  void Grow();

  std::vector<Slot> slots_;
  std::vector<std::vector<int>> cells_;
  int shift_ = 64;
};

}  // namespace sushi
