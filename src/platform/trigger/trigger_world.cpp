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
    entries_[id].isSettled = true;
  }
  for (int id : moved_) {
    entries_[id].isSettled = false;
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
  grid_ = TriggerGrid(value);
  // Pairs stay as they are; the next step files every volume again and finds no change.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].isInGrid = false;
    if (entries_[i].isTakingPart) MarkDirty(static_cast<int>(i));
  }
}

// Registration ----------------------------------------------------------------------------------

int TriggerWorld::Add(TriggerVolume& volume) {
  int id = static_cast<int>(entries_.size());
  if (freeSlots_.empty()) {
    entries_.emplace_back();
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
  entry.shape = entry.volume->WorldShape();
  entry.bounds = entry.shape.Bounds();
  const TriggerGrid::CellRange cells = grid_.RangeOf(entry.bounds);
  if (entry.isInGrid && cells == entry.cells) {
    grid_.Refile(id, entry.bounds, cells);
    return;
  }
  if (entry.isInGrid) grid_.Remove(id, entry.cells);
  grid_.Insert(id, entry.bounds, cells);
  entry.cells = cells;
  entry.isInGrid = true;
}

// Compares what a moved volume overlaps now with its pairs. Pairs with a volume already settled in
// this step were judged from that side and are left alone, so each pair is judged once.
void TriggerWorld::FindChanges(int id) {
  const std::uint64_t mark = ++nextMark_;
  Entry& self = entries_[id];
  for (int partner : self.partners) entries_[partner].pairedMark = mark;

  found_.clear();
  grid_.ForEachOverlapping(self.bounds, self.cells, [&](int otherId) {
    if (otherId == id) return;
    Entry& other = entries_[otherId];
    if (other.isSettled) return;
    // The shapes first: they are in the entries already, the transforms are not.
    if (!ShapesOverlap(self, other) || !CanPair(self, other)) return;
    other.overlapMark = mark;
    found_.push_back(otherId);
  });

  lost_.clear();
  for (int partner : self.partners) {
    const Entry& other = entries_[partner];
    if (!other.isSettled && other.overlapMark != mark) lost_.push_back(partner);
  }
  for (int partner : lost_) {
    Record(id, partner, false);
    Unlink(id, partner);
  }
  for (int otherId : found_) {
    if (entries_[otherId].pairedMark == mark) continue;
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
  if (entry.isInGrid) grid_.Remove(id, entry.cells);
  entry.isInGrid = false;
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
  const Entry* first = &entries_[a];
  const Entry* second = &entries_[b];
  if (second->order < first->order) std::swap(first, second);
  changes_.push_back({Handle<TriggerVolume>(first->volume), Handle<TriggerVolume>(second->volume),
                      first->order, second->order, isEnter});
}

// Reports ----------------------------------------------------------------------------------------

void TriggerWorld::Report() {
  for (const Change& change : changes_) {
    if (!IsReportable(change.first) || !IsReportable(change.second)) continue;
    Notify(*change.first.get(), *change.second.get(), change);
    // The first side's calls may have destroyed either volume.
    if (!IsReportable(change.first) || !IsReportable(change.second)) continue;
    Notify(*change.second.get(), *change.first.get(), change);
  }
}

void TriggerWorld::Notify(TriggerVolume& receiver, TriggerVolume& other, const Change& change) {
  // The calls may add or destroy components: work on handles taken first, in a list kept for its
  // capacity (reports never nest: a report cannot start a step).
  std::vector<Handle<Component>>& components = notified_;
  components.clear();
  for (const auto& component : receiver.gameObject().components()) {
    components.emplace_back(component.get());
  }
  for (const auto& handle : components) {
    // An earlier call may have destroyed either volume.
    if (!IsReportable(change.first) || !IsReportable(change.second)) return;
    Component* component = handle.get();
    if (component == nullptr || component->engineState().destroyQueued) continue;
    if (change.isEnter) {
      component->OnTriggerEnter(other);
    } else {
      component->OnTriggerExit(other);
    }
  }
}

bool TriggerWorld::IsReportable(const Handle<TriggerVolume>& volume) {
  TriggerVolume* alive = volume.get();
  return alive != nullptr && !alive->IsBeingDestroyed();
}

}  // namespace sushi
