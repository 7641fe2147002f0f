#include "platform/trigger/trigger_broadphase.h"

#include <algorithm>
#include <cassert>

namespace sushi {

const std::vector<int> TriggerBroadphase::kNone;

TriggerBroadphase::TriggerBroadphase(float cellSize)
    : grid_(cellSize), margin_(cellSize * kMarginPerCell) {}

void TriggerBroadphase::Place(int item, const TriggerBounds& bounds) {
  assert(item >= 0 && "TriggerBroadphase::Place: items are numbered from 0");
  if (static_cast<std::size_t>(item) >= filings_.size()) filings_.resize(item + 1);
  Filing& filing = filings_[item];
  if (!filing.isFiled) {
    File(item, bounds);
    return;
  }
  if (Encloses(filing.bounds, bounds)) return;
  File(item, {bounds.min - glm::vec3(margin_), bounds.max + glm::vec3(margin_)});
}

void TriggerBroadphase::Remove(int item) {
  if (static_cast<std::size_t>(item) >= filings_.size()) return;
  Filing& filing = filings_[item];
  if (!filing.isFiled) return;
  for (int neighbour : filing.neighbours) Forget(neighbour, item);
  filing.neighbours.clear();
  filing.isFiled = false;
  grid_.Remove(item);
}

// Files the item under `bounds` and brings its list, and the lists it joins or leaves, up to date.
void TriggerBroadphase::File(int item, const TriggerBounds& bounds) {
  Filing& filing = filings_[item];
  filing.bounds = bounds;
  filing.isFiled = true;
  grid_.File(item, bounds);
  found_.clear();
  grid_.CollectOverlapping(item, found_);

  const std::uint64_t mark = ++nextMark_;
  for (int other : found_) filings_[other].foundMark = mark;
  for (int other : filing.neighbours) {
    filings_[other].listedMark = mark;
    if (filings_[other].foundMark != mark) Forget(other, item);
  }
  for (int other : found_) {
    if (filings_[other].listedMark != mark) filings_[other].neighbours.push_back(item);
  }
  filing.neighbours.assign(found_.begin(), found_.end());
}

// Takes `neighbour` out of the list of `item`; the order of a list does not matter.
void TriggerBroadphase::Forget(int item, int neighbour) {
  std::vector<int>& list = filings_[item].neighbours;
  const auto found = std::find(list.begin(), list.end(), neighbour);
  assert(found != list.end() && "TriggerBroadphase: the neighbour lists lost their symmetry");
  *found = list.back();
  list.pop_back();
}

// NaN never encloses, nor is enclosed: an item with such bounds is filed again every time, which
// the grid handles.
bool TriggerBroadphase::Encloses(const TriggerBounds& outer, const TriggerBounds& inner) {
  return (outer.min.x <= inner.min.x) & (outer.min.y <= inner.min.y) &
         (outer.min.z <= inner.min.z) & (inner.max.x <= outer.max.x) &
         (inner.max.y <= outer.max.y) & (inner.max.z <= outer.max.z);
}

}  // namespace sushi
