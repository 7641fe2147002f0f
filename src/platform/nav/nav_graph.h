#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace sushi {

class NavBox;
class NavFreeSpace;

// The paths of a free space: a visibility graph whose nodes sit just outside the box corners that
// stick into the free space, joined wherever an agent can walk straight from one to the other and
// the line only grazes both corners. A shortest path around boxes bends only at such corners, so
// A* over this graph gives the shortest path itself: no smoothing afterwards.
//
// A node's links are found the first time a query reaches it, and kept: a build lists the nodes
// only, and a sea floor of hundreds of rocks, where a fish's path only ever meets the few near it,
// never pays for the links across the whole field. Each link is tested one way (from the lower
// node index), so the graph is the same whichever node asks first.
//
// Queries keep what they learn about their end points until the next Build: the nodes a start
// sees, and whether each node expanded on the way sees the goal. Customers walk from a few spawn
// points to a few seats, so most queries find both ends known and only run A*. The answers are
// the same as without the cache, to the bit.
class NavGraph {
 public:
  // Rebuilds the nodes for `space` and forgets all links (work grows with the box count; the
  // links of a node cost a test against every other node when first asked for).
  void Build(const NavFreeSpace& space);
  // Brings the graph built for an earlier space up to date with `space`, which holds the same
  // boxes followed by new ones from `firstNewBox` on. The result is the graph Build would make, to
  // the bit and in the same node order; the work is the known links the new boxes may cut and the
  // links between known nodes and the new corners, not the whole graph again.
  void AddBoxes(const NavFreeSpace& space, std::size_t firstNewBox);

  // The shortest walk from `from` to `to` (both clear points of the space the graph was built for),
  // starting with `from` and ending with `to`; none when `to` cannot be reached. Ties between
  // equally good nodes go to the lower node index, so the answer is the same on every build.
  std::optional<std::vector<glm::vec2>> FindPath(const NavFreeSpace& space, glm::vec2 from,
                                                 glm::vec2 to) const;

  // The nodes that can be reached from `from`, in index order.
  std::vector<glm::vec2> ReachableNodes(const NavFreeSpace& space, glm::vec2 from) const;

 private:
  struct Node {
    glm::vec2 position{0.0f, 0.0f};  // the corner moved out a little into the free space
    glm::vec2 corner{0.0f, 0.0f};
    glm::vec2 before{0.0f, 0.0f};  // the box's neighbouring corners
    glm::vec2 after{0.0f, 0.0f};
    float edge = 0.0f;  // the longer of the two faces that meet at the corner
  };
  struct Link {
    int node = 0;
    float length = 0.0f;
  };
  // What is known of one query end point, keyed by its exact bits.
  struct KnownStart {
    std::uint64_t key = 0;
    // The nodes a walk from the start could turn at, with their straight lengths, and per
    // candidate whether the start sees it (asked the first time a query needs to know).
    std::vector<Link> candidates;
    std::vector<std::uint8_t> sees;
  };
  struct KnownGoal {
    std::uint64_t key = 0;
    // Per node: the straight length from it to the goal when it sees the goal, kNoLink when it
    // does not, kNotAsked until a query first expands it.
    std::vector<float> lengths;
  };

  // A straight walk from `from` that turns at this node goes around the corner, not into the box.
  static bool IsTangent(const Node& node, glm::vec2 from);
  static std::uint64_t KeyOf(glm::vec2 p);
  void AddCornerNodes(const NavFreeSpace& space, const NavBox& box);
  bool IsLink(const NavFreeSpace& space, std::size_t i, std::size_t j) const;
  // The same answer, asking first the boxes that blocked the node's last walks: seen from one
  // corner, most of the field hides behind the few rocks next to it.
  bool IsLinkPastBlockers(const NavFreeSpace& space, std::size_t i, std::size_t j) const;
  // The node's links, found the first time a query asks for them.
  const std::vector<Link>& LinksOf(const NavFreeSpace& space, std::size_t node) const;
  // Nodes a walk from a free point can head to first.
  std::vector<Link> StartLinks(const NavFreeSpace& space, glm::vec2 from) const;
  KnownStart& KnownStartOf(glm::vec2 from) const;
  std::vector<float>& KnownGoalLengths(glm::vec2 to) const;
  void ForgetEndPoints();

  std::vector<Node> nodes_;
  // Node i's links, in node order, once isLinked_[i] is set.
  mutable std::vector<std::vector<Link>> adjacent_;
  mutable std::vector<std::uint8_t> isLinked_;
  // A few hundred end points each, the oldest replaced first.
  mutable std::vector<KnownStart> knownStarts_;
  mutable std::vector<KnownGoal> knownGoals_;
  mutable std::size_t nextStart_ = 0;
  mutable std::size_t nextGoal_ = 0;
  // The boxes that blocked the latest walks of the node whose links are being found, latest first.
  mutable std::vector<int> blockers_;
  // A*'s lists, kept for their capacity.
  mutable std::vector<float> cost_;
  mutable std::vector<int> parent_;
  mutable std::vector<std::uint8_t> closed_;
};

}  // namespace sushi
