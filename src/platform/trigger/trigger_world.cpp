#include "platform/trigger/trigger_world.h"

#include <algorithm>
#include <cassert>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {

void TriggerWorld::Step() {
  assert(!isReporting_ && "TriggerWorld::Step was called from inside a trigger report");
  changes_.clear();
  LeaveDeparted();
  PlaceMoved();
  for (int id : moved_) {
    FindChanges(id);
    marks_[id].isSettled = true;
  }
  for (int id : moved_) {
    marks_[id].isSettled = false;
    entries_[id].isPlaced = false;
  }
  std::sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) {
    if (a.isEnter != b.isEnter) return !a.isEnter;
    if (a.firstOrder != b.firstOrder) return a.firstOrder < b.firstOrder;
    return a.secondOrder < b.secondOrder;
  });
  isReporting_ = true;
  Report();
  isReporting_ = false;
}

void TriggerWorld::setCellSize(float value) {
  broadphase_ = TriggerBroadphase(value);
  // Pairs stay as they are; the next step files every volume again and finds no change.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].isTakingPart) MarkDirty(static_cast<int>(i));
  }
}

// Registration ----------------------------------------------------------------------------------

int TriggerWorld::Add(TriggerVolume& volume) {
  int id = static_cast<int>(entries_.size());
  if (freeSlots_.empty()) {
    entries_.emplace_back();
    marks_.emplace_back();
  } else {
    id = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Entry& entry = entries_[id];
  entry.volume = &volume;
  entry.transform = &volume.transform();
  entry.order = nextOrder_++;
  SetTakingPart(id, true);
  return id;
}

void TriggerWorld::SetTakingPart(int id, bool isTakingPart) {
  Entry& entry = entries_[id];
  if (entry.isTakingPart == isTakingPart) return;
  entry.isTakingPart = isTakingPart;
  if (isTakingPart) {
    // Where it is now is found at the next step; pairs it kept meanwhile are checked then.
    entry.transformId = transforms_.Watch(*entry.transform, id);
    MarkDirty(id);
    return;
  }
  // Switched-off volumes cost nothing per step: their transforms are not watched.
  transforms_.Release(entry.transformId, id);
  entry.transformId = -1;
  if (!entry.isLeavePending) {
    entry.isLeavePending = true;
    departed_.push_back(id);
  }
}

void TriggerWorld::ShapeChanged(int id) {
  if (entries_[id].isTakingPart) MarkDirty(id);
}

void TriggerWorld::Remove(int id) {
  Withdraw(id, false);
  Entry& entry = entries_[id];
  if (entry.transformId >= 0) transforms_.Release(entry.transformId, id);
  entry = Entry{};
  marks_[id] = Marks{};
  freeSlots_.push_back(id);
}

void TriggerWorld::MarkDirty(int id) {
  Entry& entry = entries_[id];
  if (entry.isDirty) return;
  entry.isDirty = true;
  dirty_.push_back(id);
}

// The step ---------------------------------------------------------------------------------------

void TriggerWorld::LeaveDeparted() {
  std::vector<int> departed;
  departed.swap(departed_);
  for (int id : departed) {
    Entry& entry = entries_[id];
    // Removed since, or switched on again before this step.
    if (!entry.isLeavePending) continue;
    entry.isLeavePending = false;
    if (!entry.isTakingPart) Withdraw(id, true);
  }
}

// Places the volumes whose transforms moved and those marked dirty, each once.
void TriggerWorld::PlaceMoved() {
  moved_.clear();
  transforms_.Step();
  std::vector<int> dirty;
  dirty.swap(dirty_);
  for (int id : dirty) entries_[id].isDirty = false;
  const auto place = [this](int id) {
    Entry& entry = entries_[id];
    if (!entry.isTakingPart || entry.isPlaced) return;
    entry.isPlaced = true;
    Place(id);
    moved_.push_back(id);
  };
  for (int id : dirty) place(id);
  for (int id : transforms_.MovedTags()) place(id);
  // Keep the capacity for the next step.
  dirty.clear();
  dirty_.swap(dirty);
}

void TriggerWorld::Place(int id) {
  Entry& entry = entries_[id];
  entry.volume->PlaceShape(entry.shape);
  entry.bounds = entry.shape.Bounds();
  broadphase_.Place(id, entry.bounds);
}

// Compares what a moved volume overlaps now with its pairs. Pairs with a volume already settled in
// this step were judged from that side and are left alone, so each pair is judged once.
void TriggerWorld::FindChanges(int id) {
  const std::uint64_t mark = ++nextMark_;
  Entry& self = entries_[id];

  found_.clear();
  for (int otherId : broadphase_.Neighbours(id)) {
    if (marks_[otherId].isSettled) continue;
    // The bounds and shapes first: they are in the entries already, the transforms are not.
    const Entry& other = entries_[otherId];
    if (!self.bounds.Overlaps(other.bounds) || !ShapesOverlap(self, other) || !CanPair(self, other))
      continue;
    marks_[otherId].overlap = mark;
    found_.push_back(otherId);
  }

  lost_.clear();
  for (int partner : self.partners) {
    Marks& other = marks_[partner];
    other.paired = mark;
    if (!other.isSettled && other.overlap != mark) lost_.push_back(partner);
  }
  for (int partner : lost_) {
    Record(id, partner, false);
    Unlink(id, partner);
  }
  for (int otherId : found_) {
    if (marks_[otherId].paired == mark) continue;
    Record(id, otherId, true);
    Link(id, otherId);
  }
}

// Takes a volume out of the grid and out of all its pairs, reporting the leaves or not.
void TriggerWorld::Withdraw(int id, bool isReported) {
  Entry& entry = entries_[id];
  // Unlink edits this list: work on a copy.
  const std::vector<int> partners = entry.partners;
  for (int partner : partners) {
    if (isReported) Record(id, partner, false);
    Unlink(id, partner);
  }
  broadphase_.Remove(id);
}

bool TriggerWorld::CanPair(const Entry& a, const Entry& b) const {
  // IsChildOf is true for the transform itself too, which covers two volumes on one object.
  return !a.transform->IsChildOf(*b.transform) && !b.transform->IsChildOf(*a.transform);
}

// Always tested in registration order, so the answer does not depend on which side moved.
bool TriggerWorld::ShapesOverlap(const Entry& a, const Entry& b) const {
  return a.order < b.order ? a.shape.Overlaps(b.shape) : b.shape.Overlaps(a.shape);
}

void TriggerWorld::Link(int a, int b) {
  entries_[a].partners.push_back(b);
  entries_[b].partners.push_back(a);
  ++pairCount_;
}

void TriggerWorld::Unlink(int a, int b) {
  std::erase(entries_[a].partners, b);
  std::erase(entries_[b].partners, a);
  --pairCount_;
}

void TriggerWorld::Record(int a, int b, bool isEnter) {
  if (entries_[b].order < entries_[a].order) std::swap(a, b);
  changes_.push_back({entries_[a].order, entries_[b].order, a, b, isEnter});
}

// Reports ----------------------------------------------------------------------------------------

void TriggerWorld::Report() {
  // Reports cannot start a step, so the list stays as it is; the entries may grow meanwhile.
  for (const Change& change : changes_) {
    if (!IsReportable(change)) continue;
    TriggerVolume& first = *entries_[change.first].volume;
    TriggerVolume& second = *entries_[change.second].volume;
    Notify(first, second, change);
    // The first side's calls may have destroyed either volume.
    if (!IsReportable(change)) continue;
    Notify(second, first, change);
  }
}

void TriggerWorld::Notify(TriggerVolume& receiver, TriggerVolume& other, const Change& change) {
  // The receiving volume itself has nothing to hear (a TriggerVolume keeps the empty handlers).
  Component* only = nullptr;
  std::size_t listeners = 0;
  for (const auto& component : receiver.gameObject().components()) {
    if (component.get() == &receiver) continue;
    only = component.get();
    ++listeners;
  }
  if (listeners == 1) {
    // Nothing can happen between the check and the call: no handle needed.
    Tell(*only, other, change.isEnter);
    return;
  }
  // The calls may add or destroy components: work on handles taken first, in a list kept for its
  // capacity (reports never nest: a report cannot start a step).
  std::vector<Handle<Component>>& components = notified_;
  components.clear();
  for (const auto& component : receiver.gameObject().components()) {
    if (component.get() != &receiver) components.emplace_back(component.get());
  }
  for (const auto& handle : components) {
    // An earlier call may have destroyed either volume.
    if (!IsReportable(change)) return;
    if (Component* component = handle.get()) Tell(*component, other, change.isEnter);
  }
}

void TriggerWorld::Tell(Component& component, TriggerVolume& other, bool isEnter) {
  if (component.engineState().destroyQueued) return;
  if (isEnter) {
    component.OnTriggerEnter(other);
  } else {
    component.OnTriggerExit(other);
  }
}

// Both volumes still registered as they were when the change was found (a destroyed volume is
// removed from the world before it is freed, and a reused id comes with a new order), and neither
// queued for destruction since.
bool TriggerWorld::IsReportable(const Change& change) const {
  const auto isAlive = [this](int id, std::uint64_t order) {
    const Entry& entry = entries_[id];
    return entry.volume != nullptr && entry.order == order && !entry.volume->IsBeingDestroyed();
  };
  return isAlive(change.first, change.firstOrder) && isAlive(change.second, change.secondOrder);
}

}  // namespace sushi
