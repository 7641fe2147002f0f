#pragma once

// Trigger module (platform/trigger/): sphere and box volumes that report enter and leave once per
// pair. Includes only the standard library, glm and the platform core.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/trigger/trigger_broadphase.h"
#include "platform/trigger/trigger_shape.h"
#include "platform/trigger/trigger_transform_watch.h"

namespace sushi {

class Component;
class Transform;
class TriggerVolume;

// Finds which trigger volumes overlap and reports enter and leave to their objects' components.
//
// When: once a frame, in the engine's trigger phase (after first-frame calls, before updates).
// Each step compares the overlaps at that moment with those of the step before; a change undone
// in between (an object hidden and shown again in one frame) is never seen. Volumes added, moved
// or switched off by a report are seen at the next frame's step.
//
// Who: every component of both objects, disabled ones included, gets OnTriggerEnter(other) or
// OnTriggerExit(other), `other` being the other object's volume. Each pair of volumes is reported
// once per change, so an object with two volumes inside one zone gets two enters. Volumes on the
// same object, or on an object and one of its ancestors, never pair: a zone's child volume does
// not enter its own zone. Sibling objects do pair.
//
// Order, so that runs repeat exactly: all leaves of a step come before all enters (an actor
// stepping from one zone into the next hears it leave the first one first); within each, pairs go
// by the registration order (the order volumes were first enabled) of their earlier volume, then
// of the other; within a pair the earlier volume's object is told first, its components in their
// order on the object.
//
// Switched off versus destroyed: a volume that is disabled, or whose object is deactivated
// (itself or through a parent), leaves its pairs at the next step and the leave is reported to
// both sides. The volume still exists, and every enter stays matched by a leave: a zone that is
// hidden and shown again under the player gets leave, then a fresh enter, never two enters in a
// row. A volume that is destroyed, with its object or alone, leaves its pairs silently from the
// moment Destroy is called: by the next step it no longer exists, and `other` must never name a
// destroyed volume. The same holds inside a step: reports are made from a list taken once all
// overlaps are found, and a report whose volume (or its object) has been destroyed meanwhile by an
// earlier report is skipped, for the components not yet told as well.
//
// Cost: a uniform grid holds the volumes, and every volume keeps the list of its neighbours there
// (TriggerBroadphase), so a moved volume is tested only against the few near it. A volume that
// does not move costs nothing per step: its transform and its parents tell the world when they
// are set, and a step looks only at the volumes below a transform set since the last one (set to
// the same value counts as a move), switched on or off, reshaped, created or destroyed. A step
// where nothing of that happened costs a few checks of empty lists. A moved volume costs its shape
// placed again and an exact test against each neighbour whose bounds meet its own; every few
// steps, once it has left the room it was filed with, the grid is searched for its neighbours
// again.
class TriggerWorld {
 public:
  static constexpr float kDefaultCellSize = 4.0f;

  TriggerWorld() = default;
  TriggerWorld(const TriggerWorld&) = delete;
  TriggerWorld& operator=(const TriggerWorld&) = delete;
  ~TriggerWorld() = default;

  // Finds what changed since the last step and reports it.
  void Step();

  // The grid's cell edge in world units; a few times the size of a typical volume works best.
  float cellSize() const { return broadphase_.cellSize(); }
  void setCellSize(float value);
  // Volumes registered and not destroyed, whether or not they take part now.
  std::size_t VolumeCount() const { return entries_.size() - freeSlots_.size(); }
  // Pairs overlapping as of the last step.
  std::size_t PairCount() const { return pairCount_; }

  // Bookkeeping called by TriggerVolume only. Add returns the volume's id, which takes part from
  // the next step on.
  int Add(TriggerVolume& volume);
  void SetTakingPart(int id, bool isTakingPart);
  void ShapeChanged(int id);
  // Forgets a destroyed volume at once, without reports.
  void Remove(int id);

 private:
  // What a query reads of every candidate it meets comes first, together.
  struct Entry {
    TriggerShape shape;
    // The shape's bounds, tested before the shape.
    TriggerBounds bounds;
    const Transform* transform = nullptr;
    bool isTakingPart = false;
    // Its shape must be placed again at the next step, moved or not.
    bool isDirty = false;
    bool isLeavePending = false;
    // Placed in this step already.
    bool isPlaced = false;
    // Its id in the transform watch while it takes part, else -1.
    int transformId = -1;
    std::uint64_t order = 0;
    TriggerVolume* volume = nullptr;
    // Ids of the volumes it overlaps as of the last step.
    std::vector<int> partners;
  };

  // What a moved volume's query marks on the others: apart from the entries, so that marking its
  // pairs and the volumes it overlaps touches little memory.
  struct Marks {
    // Set to the query's mark: found overlapping, paired before it.
    std::uint64_t overlap = 0;
    std::uint64_t paired = 0;
    // Its pairs have been settled in this step; later queries leave them alone.
    bool isSettled = false;
  };

  // An enter or leave found in a step. By ids and orders, so that it is light to sort, and so that
  // a volume destroyed by an earlier report, whose id a new volume may take, is known to be gone.
  struct Change {
    std::uint64_t firstOrder = 0;
    std::uint64_t secondOrder = 0;
    int first = 0;
    int second = 0;
    bool isEnter = false;
  };

  void LeaveDeparted();
  void PlaceMoved();
  void Place(int id);
  void MarkDirty(int id);
  void FindChanges(int id);
  void Withdraw(int id, bool isReported);
  bool CanPair(const Entry& a, const Entry& b) const;
  bool ShapesOverlap(const Entry& a, const Entry& b) const;
  void Link(int a, int b);
  void Unlink(int a, int b);
  void Record(int a, int b, bool isEnter);
  void Report();
  void Notify(TriggerVolume& receiver, TriggerVolume& other, const Change& change);
  static void Tell(Component& component, TriggerVolume& other, bool isEnter);
  bool IsReportable(const Change& change) const;

  TriggerBroadphase broadphase_{kDefaultCellSize};
  TriggerTransformWatch transforms_;
  // Indexed by volume id.
  std::vector<Entry> entries_;
  std::vector<Marks> marks_;
  std::vector<int> freeSlots_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextMark_ = 0;
  std::size_t pairCount_ = 0;
  // Volumes switched off since the last step, and volumes to place again whether they moved or not.
  std::vector<int> departed_;
  std::vector<int> dirty_;
  // Scratch lists of one step, kept for their capacity.
  std::vector<int> moved_;
  std::vector<int> found_;
  std::vector<int> lost_;
  std::vector<Change> changes_;
  std::vector<Handle<Component>> notified_;
  bool isReporting_ = false;
};

}  // namespace sushi
