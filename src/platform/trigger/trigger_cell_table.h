#pragma once

#include <cstdint>
#include <vector>

namespace sushi {

// The numbers of the trigger grid's occupied cells, by the cells' keys. Open addressing with a
// power-of-two table and a multiplicative hash: a general hash map spends most of a look-up
// dividing. Only a volume that moves into a cell it was not filed under looks one up; cells are
// never taken out, so a number, once given, stays.
class TriggerCellTable {
 public:
  // Keys are never 0; 0 marks a free slot.
  using Key = std::uint64_t;

  // The cell's number; a new key gets the next number, which is the count before the call.
  int FindOrAdd(Key key);
  int count() const { return count_; }

 private:
  struct Slot {
    Key key = 0;
    int cell = -1;
  };

  std::size_t SlotOf(Key key) const;
  void Grow();

  std::vector<Slot> slots_;
  int count_ = 0;
  int shift_ = 64;
};

}  // namespace sushi
