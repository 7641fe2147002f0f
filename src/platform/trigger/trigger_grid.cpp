#include "platform/trigger/trigger_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace sushi {

namespace {

// Cell coordinates are kept within 21 bits each so that three fit in one key.
constexpr int kCoordinateLimit = (1 << 20) - 1;

bool HasNan(glm::vec3 v) {
  return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

// Clamped first, so that the conversion is defined; rounded down by hand, which is much cheaper
// than a call to floor. Every bound goes through the same sum, so bounds that touch share a cell.
int CellOf(float coordinate, float cellsPerUnit) {
  const float cell = std::clamp(coordinate * cellsPerUnit, -static_cast<float>(kCoordinateLimit),
                                static_cast<float>(kCoordinateLimit));
  const int truncated = static_cast<int>(cell);
  return static_cast<float>(truncated) > cell ? truncated - 1 : truncated;
}

glm::ivec3 CellOf(glm::vec3 point, float cellsPerUnit) {
  return {CellOf(point.x, cellsPerUnit), CellOf(point.y, cellsPerUnit),
          CellOf(point.z, cellsPerUnit)};
}

void EraseOne(std::vector<int>& items, int item) {
  const auto found = std::find(items.begin(), items.end(), item);
  assert(found != items.end() && "TriggerGrid::Remove: the item was not filed with this range");
  if (found == items.end()) return;
  *found = items.back();
  items.pop_back();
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

TriggerGrid::CellRange TriggerGrid::RangeOf(const TriggerBounds& bounds) const {
  if (HasNan(bounds.min) || HasNan(bounds.max)) return {};
  return {CellOf(bounds.min, cellsPerUnit_), CellOf(bounds.max, cellsPerUnit_)};
}

void TriggerGrid::Insert(int item, const CellRange& range) {
  if (range.isEmpty()) return;
  if (range.isOversized()) {
    oversized_.push_back(item);
    return;
  }
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x)
        cells_.FindOrAdd(KeyOf(x, y, z)).push_back(item);
    }
  }
}

void TriggerGrid::Remove(int item, const CellRange& range) {
  if (range.isEmpty()) return;
  if (range.isOversized()) {
    EraseOne(oversized_, item);
    return;
  }
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x)
        EraseOne(cells_.FindOrAdd(KeyOf(x, y, z)), item);
    }
  }
}

void TriggerGrid::Clear() {
  cells_.Clear();
  oversized_.clear();
}

TriggerCellTable::Key TriggerGrid::KeyOf(int x, int y, int z) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 21) - 1;
  const auto part = [](int v) {
    return static_cast<std::uint64_t>(v + kCoordinateLimit + 1) & kMask;
  };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

}  // namespace sushi
