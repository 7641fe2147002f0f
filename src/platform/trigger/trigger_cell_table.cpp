/*
 * Gives each distinct key a lasting cell number from a running count, using an open-addressed hash
 * table with linear probing.
 */
#include "platform/trigger/trigger_cell_table.h"

#include <cassert>

namespace sushi {

namespace {

// A power of two, which the masks and the shift rely on; doubling keeps it one.
constexpr std::size_t kFirstSize = 64;

}  // namespace

int TriggerCellTable::FindOrAdd(Key key) {
  assert(key != 0 && "TriggerCellTable: key 0 marks a free slot");
  // At most half full, so that probes stay short.
  if ((static_cast<std::size_t>(count_) + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  // Ends at the key or a free slot, which the growth check guarantees exists.
  for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.key == key) return slot.cell;
    if (slot.key == 0) {
      slot.key = key;
      slot.cell = count_++;
      return slot.cell;
    }
  }
}

std::size_t TriggerCellTable::SlotOf(Key key) const {
  // Fibonacci hashing: the top bits of the product spread neighbouring cells apart.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

void TriggerCellTable::Grow() {
  const std::size_t size = slots_.empty() ? kFirstSize : slots_.size() * 2;
  int bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{});
  // With 64 slots, bits is 6 and the shift 58, so SlotOf gives 0 to 63.
  shift_ = 64 - bits;
  const std::size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    std::size_t i = SlotOf(slot.key);
    while (slots_[i].key != 0) i = (i + 1) & mask;
    // The cell number moves along unchanged, so numbers already handed out stay valid.
    slots_[i] = slot;
  }
}

}  // namespace sushi
