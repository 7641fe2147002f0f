#pragma once

#include <cstdint>
#include <vector>

#include "platform/trigger/trigger_shape.h"

namespace sushi {

// One item filed under a cell, with its bounds beside it: a query rejects the many neighbours it
// does not touch from the cell's own memory, without a look at each one's entry.
struct TriggerCellItem {
  TriggerBounds bounds;
  int id = 0;
};

// The occupied cells of the trigger grid: a map from a cell's key to the items filed under it.
// Open addressing with a power-of-two table and a multiplicative hash, because a query looks up a
// few cells for every moved volume every frame and a general hash map spends most of that time
// dividing. Cells are never taken out: one that empties keeps its (empty) list.
class TriggerCellTable {
 public:
  // Keys are never 0; 0 marks a free slot.
  using Key = std::uint64_t;

  // The items of a cell, or null when nothing was ever filed there.
  const std::vector<TriggerCellItem>* Find(Key key) const;
  std::vector<TriggerCellItem>& FindOrAdd(Key key);
  void Clear();

  // Every cell, in no particular but a repeatable order, and the key of each.
  const std::vector<std::vector<TriggerCellItem>>& cells() const { return cells_; }
  const std::vector<Key>& keys() const { return keys_; }

 private:
  struct Slot {
    Key key = 0;
    int cell = -1;
  };

  std::size_t SlotOf(Key key) const;
  void Grow();

  std::vector<Slot> slots_;
  std::vector<std::vector<TriggerCellItem>> cells_;
  std::vector<Key> keys_;
  int shift_ = 64;
};

}  // namespace sushi
