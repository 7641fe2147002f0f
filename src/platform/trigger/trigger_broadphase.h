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
// A moving item is filed with a margin around its bounds, and filed again (and its list rebuilt
// from the grid) only once its bounds leave that margin: a volume walking at a few metres a second
// keeps its filing for several steps. An item filed for the first time gets no margin, so that the
// still volumes of a level, which are never filed again, add no neighbours they do not touch.
//
// The lists are symmetric and exact for the filed bounds at every moment: an item filed again
// joins or leaves the lists of the others in the same call. Since the bounds an item was last given
// lie within its filed bounds, two items whose given bounds meet are always each other's
// neighbours.
class TriggerBroadphase {
 public:
  // The margin of a moving item, as a share of the cell edge.
  static constexpr float kMarginPerCell = 0.125f;

  explicit TriggerBroadphase(float cellSize);

  float cellSize() const { return grid_.cellSize(); }

  // Gives `item`, a small number that is not negative (an index), its bounds as of now; files it
  // again only if they leave its filed bounds (or it is not filed).
  void Place(int item, const TriggerBounds& bounds);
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
    bool isFiled = false;
    std::vector<int> neighbours;
    // Marks of one refiling: found by the new search, listed before it.
    std::uint64_t foundMark = 0;
    std::uint64_t listedMark = 0;
  };

  void File(int item, const TriggerBounds& bounds);
  void Forget(int item, int neighbour);
  static bool Encloses(const TriggerBounds& outer, const TriggerBounds& inner);

  TriggerGrid grid_;
  float margin_ = 0.0f;
  std::vector<Filing> filings_;
  std::uint64_t nextMark_ = 0;
  // Scratch list of one refiling, kept for its capacity.
  std::vector<int> found_;
  static const std::vector<int> kNone;
};

}  // namespace sushi
