#include "platform/trigger/trigger_grid.h"

#include <cassert>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sushi {

namespace {

constexpr std::uint64_t kMask = (std::uint64_t{1} << 21) - 1;

[[maybe_unused]] bool HasNan(glm::vec3 v) {
  return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// Calls visit(cell) for every cell of a range that is not empty, z, then y, then x.
template <class Visit>
void ForEachCell(const TriggerGrid::CellRange& range, Visit&& visit) {
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x) visit(glm::ivec3{x, y, z});
    }
  }
}

// The index of a cell of `range` in the walk of ForEachCell.
std::size_t IndexIn(const TriggerGrid::CellRange& range, glm::ivec3 cell) {
  const glm::ivec3 size = range.max - range.min + 1;
  const glm::ivec3 offset = cell - range.min;
  return static_cast<std::size_t>((offset.z * size.y + offset.y) * size.x + offset.x);
}

}  // namespace

bool TriggerGrid::CellRange::isOversized() const {
  std::int64_t count = 1;
  for (int axis = 0; axis < 3; ++axis) {
    count *= std::int64_t{max[axis]} - std::int64_t{min[axis]} + 1;
    if (count > kMaxCellsPerItem) return true;
  }
  return false;
}

TriggerGrid::TriggerGrid(float cellSize) : cellSize_(cellSize), cellsPerUnit_(1.0f / cellSize) {
  assert(cellSize > 0.0f && "TriggerGrid: the cell size must be positive");
}

// Four lanes at once where the processor has them: this runs for every placed volume. The lanes
// are filled from the bounds' numbers directly; a wide read of them just after they were written
// one by one would stall.
TriggerGrid::CellRange TriggerGrid::RangeOf(const TriggerBounds& bounds) const {
  CellRange range;
#if defined(__SSE2__)
  const __m128 low = _mm_set_ps(0.0f, bounds.min.z, bounds.min.y, bounds.min.x);
  const __m128 high = _mm_set_ps(0.0f, bounds.max.z, bounds.max.y, bounds.max.x);
  if (_mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(low, low), _mm_cmpunord_ps(high, high))) != 0)
    return {};
  const __m128 perUnit = _mm_set1_ps(cellsPerUnit_);
  const __m128 shift = _mm_set1_ps(kCellShift);
  const __m128 limit = _mm_set1_ps(static_cast<float>(kCoordinateLimit));
  const __m128 negativeLimit = _mm_set1_ps(-static_cast<float>(kCoordinateLimit));
  // As CellOf(float), lane by lane.
  const auto cellsOf = [&](__m128 corner, glm::ivec3& cells) {
    const __m128 shifted = _mm_add_ps(_mm_mul_ps(corner, perUnit), shift);
    const __m128 scaled = _mm_min_ps(_mm_max_ps(shifted, negativeLimit), limit);
    const __m128i truncated = _mm_cvttps_epi32(scaled);
    const __m128i isAbove = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), scaled));
    alignas(16) int lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi32(truncated, isAbove));
    cells = {lanes[0], lanes[1], lanes[2]};
  };
  cellsOf(low, range.min);
  cellsOf(high, range.max);
#else
  if (HasNan(bounds.min) || HasNan(bounds.max)) return {};
  for (int axis = 0; axis < 3; ++axis) {
    range.min[axis] = CellOf(bounds.min[axis]);
    range.max[axis] = CellOf(bounds.max[axis]);
  }
#endif
  return range;
}

// Filing ------------------------------------------------------------------------------------------

void TriggerGrid::File(int item, const TriggerBounds& bounds) {
  assert(item >= 0 && "TriggerGrid::File: items are numbered from 0");
  if (static_cast<std::size_t>(item) >= filings_.size()) filings_.resize(item + 1);
  Filing& filing = filings_[item];
  filing.item = ItemOf(item, bounds);
  const CellRange range = RangeOf(bounds);
  if (filing.isFiled && range == filing.range) {
    // Within the same cells: only the bounds filed beside the item change.
    if (filing.isOversized) {
      oversized_[filing.oversizedSlot] = filing.item;
      return;
    }
    for (const Place& place : filing.places) cells_[place.cell].items[place.slot] = filing.item;
    return;
  }
  const auto isInCells = [](const CellRange& cells) {
    return !cells.isEmpty() && !cells.isOversized();
  };
  if (filing.isFiled && !filing.isOversized && isInCells(filing.range) && isInCells(range)) {
    Refile(filing, range);
    return;
  }
  Unfile(filing);
  filing.range = range;
  FileAnew(filing);
}

void TriggerGrid::Remove(int item) {
  if (static_cast<std::size_t>(item) < filings_.size()) Unfile(filings_[item]);
}

void TriggerGrid::FileAnew(Filing& filing) {
  filing.isFiled = true;
  filing.isOversized = !filing.range.isEmpty() && filing.range.isOversized();
  filing.places.clear();
  if (filing.range.isEmpty()) return;
  if (filing.isOversized) {
    filing.oversizedSlot = static_cast<int>(oversized_.size());
    oversized_.push_back(filing.item);
    return;
  }
  ForEachCell(filing.range,
              [&](glm::ivec3 at) { filing.places.push_back(AddToCell(at, filing.item)); });
}

// From one range of cells to another: the cells both share keep their places.
void TriggerGrid::Refile(Filing& filing, const CellRange& range) {
  const CellRange old = filing.range;
  places_.clear();
  ForEachCell(range, [&](glm::ivec3 at) {
    if (!old.Contains(at)) {
      places_.push_back(AddToCell(at, filing.item));
      return;
    }
    const Place kept = filing.places[IndexIn(old, at)];
    cells_[kept.cell].items[kept.slot] = filing.item;
    places_.push_back(kept);
  });
  ForEachCell(old, [&](glm::ivec3 at) {
    if (!range.Contains(at)) TakeFromCell(filing.places[IndexIn(old, at)]);
  });
  filing.places.assign(places_.begin(), places_.end());
  filing.range = range;
}

void TriggerGrid::Unfile(Filing& filing) {
  if (!filing.isFiled) return;
  if (filing.isOversized) {
    const int slot = filing.oversizedSlot;
    assert(oversized_[slot].id == filing.item.id &&
           "TriggerGrid: an oversized item lost its place");
    oversized_[slot] = oversized_.back();
    oversized_.pop_back();
    if (static_cast<std::size_t>(slot) < oversized_.size())
      filings_[oversized_[slot].id].oversizedSlot = slot;
  } else {
    for (const Place& place : filing.places) TakeFromCell(place);
  }
  filing.isFiled = false;
  filing.isOversized = false;
  filing.oversizedSlot = -1;
  filing.places.clear();
}

TriggerGrid::Place TriggerGrid::AddToCell(glm::ivec3 at, const Item& item) {
  const int number = index_.FindOrAdd(KeyOf(at));
  if (static_cast<std::size_t>(number) == cells_.size()) cells_.push_back({{}, at});
  std::vector<Item>& items = cells_[number].items;
  items.push_back(item);
  return {number, static_cast<int>(items.size()) - 1};
}

// The cell's last item takes the place of the one taken out, and is told its new place.
void TriggerGrid::TakeFromCell(Place place) {
  std::vector<Item>& items = cells_[place.cell].items;
  const int last = static_cast<int>(items.size()) - 1;
  if (place.slot != last) {
    const Item moved = items[last];
    items[place.slot] = moved;
    for (Place& other : filings_[moved.id].places) {
      if (other.cell == place.cell) other.slot = place.slot;
    }
  }
  items.pop_back();
}

// Queries -----------------------------------------------------------------------------------------

void TriggerGrid::CollectOverlapping(int item, std::vector<int>& found) const {
  const Filing& filing = filings_[item];
  const CellRange& range = filing.range;
  if (range.isEmpty()) return;
  Probe probe;
  for (int axis = 0; axis < 3; ++axis) {
    probe.max[axis] = filing.item.max[axis];
    probe.min[axis] = filing.item.min[axis];
  }
  for (const Item& other : oversized_) {
    if (other.id != item && Overlaps(other, probe)) found.push_back(other.id);
  }
  if (filing.isOversized) {
    // Every cell is looked at: one outside the range is never the first an item shares with it.
    for (const Cell& cell : cells_) {
      if (range.Contains(cell.at)) CollectInCell(cell, item, probe, range, found);
    }
    return;
  }
  for (const Place& place : filing.places) {
    CollectInCell(cells_[place.cell], item, probe, range, found);
  }
}

// An item filed under several cells of the range is told of in the first of them only.
void TriggerGrid::CollectInCell(const Cell& cell, int item, const Probe& probe,
                                const CellRange& range, std::vector<int>& found) const {
  for (const Item& other : cell.items) {
    if (Overlaps(other, probe) && other.id != item && IsFirstShared(other, range, cell.at))
      found.push_back(other.id);
  }
}

TriggerGrid::Item TriggerGrid::ItemOf(int id, const TriggerBounds& bounds) {
  Item item;
  item.min = bounds.min;
  item.id = id;
  item.max = bounds.max;
  return item;
}

// The same answer as TriggerBounds::Overlaps, NaN included: every comparison with one is false.
bool TriggerGrid::Overlaps(const Item& item, const Probe& probe) {
#if defined(__SSE2__)
  const __m128 isBelowMax = _mm_cmple_ps(_mm_load_ps(&item.min.x), _mm_load_ps(probe.max));
  const __m128 isAboveMin = _mm_cmple_ps(_mm_load_ps(probe.min), _mm_load_ps(&item.max.x));
  return (_mm_movemask_ps(_mm_and_ps(isBelowMax, isAboveMin)) & 0x7) == 0x7;
#else
  return (item.min.x <= probe.max[0]) & (probe.min[0] <= item.max.x) &
         (item.min.y <= probe.max[1]) & (probe.min[1] <= item.max.y) &
         (item.min.z <= probe.max[2]) & (probe.min[2] <= item.max.z);
#endif
}

TriggerCellTable::Key TriggerGrid::KeyOf(glm::ivec3 cell) {
  const auto part = [](int v) {
    return static_cast<std::uint64_t>(v + kCoordinateLimit + 1) & kMask;
  };
  return part(cell.x) | (part(cell.y) << 21) | (part(cell.z) << 42);
}

}  // namespace sushi
