#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/nav/nav_box.h"
#include "platform/nav/nav_box_index.h"

namespace sushi {

// Where the centre of an agent may be, in the x/z plane (a glm::vec2 holds x and z): a closed
// rectangle (the floor's outline, already shrunk by the agent radius) minus open boxes (obstacles
// grown by the radius, and the gaps of the floor grown by it). Every answer is exact geometry; the
// points it makes up itself keep `kSkin` away from every edge, so float rounding never lands them
// inside a box. Queries ask a grid of the boxes (NavBoxIndex) for the few near them, so a walk or a
// nearest point costs what its neighbourhood holds, not what the whole floor does.
class NavFreeSpace {
 public:
  static constexpr float kSkin = 0.001f;  // world units

  // The first place where a walk a + t·d, t in [0, 1], leaves the free space. `normal` is the unit
  // normal of the edge it meets, pointing back into the free side.
  struct Hit {
    bool hits = false;
    float t = 1.0f;
    glm::vec2 normal{0.0f, 0.0f};
  };

  NavFreeSpace() = default;  // nothing is walkable
  NavFreeSpace(glm::vec2 boundsMin, glm::vec2 boundsMax, std::vector<NavBox> boxes);

  bool IsEmpty() const { return empty_; }
  const std::vector<NavBox>& Boxes() const { return boxes_; }

  bool IsWalkable(glm::vec2 p) const;
  // Walkable with at least `kSkin` to spare on every side.
  bool IsClear(glm::vec2 p) const;
  // Whether an agent can walk straight from a to b (touching an edge is allowed).
  bool IsSegmentClear(glm::vec2 a, glm::vec2 b) const;
  // The same for two points known to be clear (the path graph's nodes): only the boxes are asked.
  bool IsSegmentClearBetweenClearPoints(glm::vec2 a, glm::vec2 b) const;
  // The box that blocks the walk between two clear points, the first one met from a's end, or -1
  // when the walk is clear.
  int FirstBlockingBox(glm::vec2 a, glm::vec2 b) const;
  // Whether box `box` blocks it: true only when FirstBlockingBox(a, b) would find some box.
  bool IsBlockedBy(int box, glm::vec2 a, glm::vec2 b) const;
  Hit FirstHit(glm::vec2 a, glm::vec2 d) const;

  // Walks from `from` by `offset`, stopping `kSkin` short of an edge it meets and sliding along
  // it with what is left of the offset (a corner between two edges stops it). It never passes
  // through a box, however far the offset. A start off the free space is first moved to its
  // nearest clear point.
  glm::vec2 Slide(glm::vec2 from, glm::vec2 offset) const;

  // The nearest clear point to p (p itself when it is clear). With nothing walkable, p.
  glm::vec2 NearestClearPoint(glm::vec2 p) const;
  // The nearest clear point to p that `accept` takes, or none when it takes no candidate.
  // `accept` is asked in order of distance, so it should be true for a whole connected part.
  std::optional<glm::vec2> NearestClearPointWhere(
      glm::vec2 p, const std::function<bool(glm::vec2)>& accept) const;

 private:
  // An edge of a box grown by `kSkin`, or of the bounds shrunk by it: the clear points nearest to
  // a point off the free space lie on the parts of these edges that no other box covers.
  struct Edge {
    glm::vec2 a{0.0f, 0.0f};
    glm::vec2 b{0.0f, 0.0f};
    int box = -1;  // the box it belongs to, -1 for the bounds
  };
  struct Candidate {
    float distanceSquared = 0.0f;
    int edge = 0;
    int piece = 0;  // its place among its edge's clear parts, along the edge
    glm::vec2 point{0.0f, 0.0f};
  };
  // An edge's squared distance from the point asked about, and its index: edges are taken in
  // this order, nearest first and of equally near ones the first listed.
  using EdgeBound = std::pair<float, int>;
  // Edges offered and not taken yet, the nearest on top.
  class EdgeQueue {
   public:
    void Offer(EdgeBound edge) {
      heap_.push_back(edge);
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }
    bool empty() const { return heap_.empty(); }
    const EdgeBound& Nearest() const { return heap_.front(); }
    EdgeBound Take() {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const EdgeBound edge = heap_.back();
      heap_.pop_back();
      return edge;
    }

   private:
    std::vector<EdgeBound> heap_;
  };
  // The search for the nearest clear point to p, edge by edge.
  struct NearestSearch {
    glm::vec2 p{0.0f, 0.0f};
    std::optional<Candidate> best;
    std::vector<Candidate> pieces;  // the edge's, kept to spare an allocation an edge
  };

  void AddClearPieces(const glm::vec2& p, int edgeIndex, std::vector<Candidate>& out) const;
  EdgeBound BoundOf(glm::vec2 p, int edgeIndex) const;
  // Offers the edges to `queue` as the box grid reaches them from p, nearest boxes first (the
  // bounds' edges at once), and asks `isDone(reach)` as NavBoxIndex::NearestFirst does.
  template <class IsDone>
  void OfferNearestFirst(glm::vec2 p, EdgeQueue& queue, IsDone&& isDone) const;
  // Takes the next edge in order; false, taking nothing, once no edge from it on can beat the
  // best clear point found so far.
  bool TakeEdge(NearestSearch& search, EdgeBound edge) const;
  glm::vec2 NearestClearPointOverEveryEdge(glm::vec2 p) const;
  std::optional<glm::vec2> NearestClearPointWhereOverEveryEdge(
      glm::vec2 p, const std::function<bool(glm::vec2)>& accept) const;
  // Makes box `box` the hit when the walk a + t·d meets it before `hit` does; `hitBox` is the
  // hit's box, -1 for the bounds.
  void MeetBox(int box, glm::vec2 a, glm::vec2 d, Hit& hit, int& hitBox) const;

  bool empty_ = true;
  glm::vec2 min_{0.0f, 0.0f};
  glm::vec2 max_{0.0f, 0.0f};
  std::vector<NavBox> boxes_;
  std::vector<NavBox> grownBoxes_;  // boxes_ grown by kSkin, same order
  NavBoxIndex index_;               // over grownBoxes_, which hold boxes_
  std::vector<Edge> edges_;
  float scale_ = 0.0f;  // the largest coordinate of the bounds and the boxes, for rounding margins
};

}  // namespace sushi
