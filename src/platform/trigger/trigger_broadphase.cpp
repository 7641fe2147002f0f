#include "platform/trigger/trigger_broadphase.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sushi {

const std::vector<int> TriggerBroadphase::kNone;

TriggerBroadphase::TriggerBroadphase(float cellSize)
    : grid_(cellSize),
      sideMargin_(cellSize * kMarginPerCell * 0.25f),
      maxLead_(cellSize * kMarginPerCell * 1.5f) {}

// Files the item anew, with no room if it was not filed, else with its margin and lead.
void TriggerBroadphase::Refile(int item, const TriggerBounds& bounds) {
  assert(item >= 0 && "TriggerBroadphase::Place: items are numbered from 0");
  if (static_cast<std::size_t>(item) >= filings_.size()) filings_.resize(item + 1);
  Filing& filing = filings_[item];
  const glm::vec3 centre = 0.5f * (bounds.min + bounds.max);
  if (!filing.isFiled) {
    filing.centre = centre;
    File(item, bounds);
    return;
  }
  const glm::vec3 moved = centre - filing.centre;
  filing.centre = centre;
  TriggerBounds room{bounds.min - glm::vec3(sideMargin_), bounds.max + glm::vec3(sideMargin_)};
  for (int axis = 0; axis < 3; ++axis) {
    const float lead = Lead(moved[axis]);
    (lead < 0.0f ? room.min : room.max)[axis] += lead;
  }
  File(item, room);
}

// How far ahead of its bounds an item is filed on one axis, given how far it went on that axis
// since it was last filed: as far again, within the limit. Nothing after a NaN, which a filing
// with NaN bounds leaves behind.
float TriggerBroadphase::Lead(float moved) const {
  if (std::isnan(moved)) return 0.0f;
  return std::clamp(moved, -maxLead_, maxLead_);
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

}  // namespace sushi
