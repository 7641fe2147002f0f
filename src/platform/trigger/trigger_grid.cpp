#include "platform/trigger/trigger_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace sushi {

namespace {

constexpr std::uint64_t kMask = (std::uint64_t{1} << 21) - 1;

bool HasNan(glm::vec3 v) {
  return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

void EraseOne(std::vector<TriggerCellItem>& items, int item) {
  const auto found = std::find_if(items.begin(), items.end(), [item](const TriggerCellItem& filed) {
    return filed.id == item;
  });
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
  return {CellOf(bounds.min), CellOf(bounds.max)};
}

glm::ivec3 TriggerGrid::CellOf(glm::vec3 point) const {
  return {CellOf(point.x), CellOf(point.y), CellOf(point.z)};
}

void TriggerGrid::Insert(int item, const TriggerBounds& bounds, const CellRange& range) {
  if (range.isEmpty()) return;
  if (range.isOversized()) {
    oversized_.push_back({bounds, item});
    return;
  }
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x)
        cells_.FindOrAdd(KeyOf(x, y, z)).push_back({bounds, item});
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

void TriggerGrid::Refile(int item, const TriggerBounds& bounds, const CellRange& range) {
  if (range.isEmpty()) return;
  const auto refile = [&](std::vector<TriggerCellItem>& items) {
    for (TriggerCellItem& filed : items) {
      if (filed.id == item) filed.bounds = bounds;
    }
  };
  if (range.isOversized()) {
    refile(oversized_);
    return;
  }
  for (int z = range.min.z; z <= range.max.z; ++z) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int x = range.min.x; x <= range.max.x; ++x) refile(cells_.FindOrAdd(KeyOf(x, y, z)));
    }
  }
}

void TriggerGrid::Clear() {
  cells_.Clear();
  oversized_.clear();
}

TriggerCellTable::Key TriggerGrid::KeyOf(int x, int y, int z) {
  const auto part = [](int v) {
    return static_cast<std::uint64_t>(v + kCoordinateLimit + 1) & kMask;
  };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

glm::ivec3 TriggerGrid::CellAt(TriggerCellTable::Key key) {
  const auto part = [key](int shift) {
    return static_cast<int>((key >> shift) & kMask) - kCoordinateLimit - 1;
  };
  return {part(0), part(21), part(42)};
}

}  // namespace sushi
