#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/trigger/trigger_grid.h"
#include "platform/trigger/trigger_shape.h"

namespace sushi {

// Which trigger volumes are near enough to another to be worth an exact test: every item keeps a
// list of its neighbours, the items whose filed bounds meet its own, so that a moving volume reads
// its list instead of searching the grid every step.
//
// A moving item is filed with room around its bounds, and filed again (and its list rebuilt from
// the grid) only once its bounds leave that room: a volume walking at a few metres a second keeps
// its filing for ten steps or more. The room is a thin margin on every side and a lead toward
// where the item went since it was last filed, as far as it went then: a walker runs into its
// lead rather than out of a wide margin, and has fewer neighbours for it. An item filed for the
// first time gets no room, so that the still volumes of a level, which are never filed again, add
// no neighbours they do not touch.
//
// The lists are symmetric and exact for the filed bounds at every moment: an item filed again
// joins or leaves the lists of the others in the same call. Since the bounds an item was last given
// lie within its filed bounds, two items whose given bounds meet are always each other's
// neighbours.
class TriggerBroadphase {
 public:
  // What the room of a moving item adds to its bounds on any side, at most, as a share of the cell
  // edge: a quarter of it as the margin on every side, the rest as the lead. Its bounds move within
  // the room, so its filed bounds reach at most two margins past them.
  static constexpr float kMarginPerCell = 0.125f;

  explicit TriggerBroadphase(float cellSize);

  float cellSize() const { return grid_.cellSize(); }

  // Gives `item`, a small number that is not negative (an index), its bounds as of now; files it
  // again only if they leave its filed bounds (or it is not filed). Inline: every moved volume
  // asks this every step, and nearly always stays where it is filed.
  void Place(int item, const TriggerBounds& bounds) {
    if (static_cast<std::size_t>(item) < filings_.size()) {
      const Filing& filing = filings_[item];
      if (filing.isFiled && Encloses(filing.bounds, bounds)) return;
    }
    Refile(item, bounds);
  }
  // Takes `item` out of the grid and of every list; nothing happens if it is not filed.
  void Remove(int item);

  // The items whose filed bounds meet those of `item`, in no particular order; empty for an item
  // that is not filed.
  const std::vector<int>& Neighbours(int item) const {
    return static_cast<std::size_t>(item) < filings_.size() ? filings_[item].neighbours : kNone;
  }
  // The bounds `item` is filed under: those it was last given, or wider by up to two margins.
  // Meaningless for an item that is not filed.
  const TriggerBounds& FiledBounds(int item) const { return filings_[item].bounds; }

 private:
  struct Filing {
    TriggerBounds bounds;
    // The centre of the bounds it was given when it was last filed, whence its lead.
    glm::vec3 centre{0.0f};
    bool isFiled = false;
    std::vector<int> neighbours;
    // Marks of one refiling: found by the new search, listed before it.
    std::uint64_t foundMark = 0;
    std::uint64_t listedMark = 0;
  };

  void Refile(int item, const TriggerBounds& bounds);
  float Lead(float moved) const;
  void File(int item, const TriggerBounds& bounds);
  void Forget(int item, int neighbour);
  // NaN never encloses, nor is enclosed: an item with such bounds is filed again every time, which
  // the grid handles.
  static bool Encloses(const TriggerBounds& outer, const TriggerBounds& inner) {
    return (outer.min.x <= inner.min.x) & (outer.min.y <= inner.min.y) &
           (outer.min.z <= inner.min.z) & (inner.max.x <= outer.max.x) &
           (inner.max.y <= outer.max.y) & (inner.max.z <= outer.max.z);
  }

  TriggerGrid grid_;
  float sideMargin_ = 0.0f;
  float maxLead_ = 0.0f;
  std::vector<Filing> filings_;
  std::uint64_t nextMark_ = 0;
  // Scratch list of one refiling, kept for its capacity.
  std::vector<int> found_;
  static const std::vector<int> kNone;
};

}  // namespace sushi
