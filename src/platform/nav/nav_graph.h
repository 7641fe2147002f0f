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
// A node's links are found lazily. The first time a query reaches a node it lists the nodes it
// may be joined to (those the line to which grazes both corners: a few hundred on a sea floor of
// four hundred rocks, most of them hidden behind other rocks), and the search pushes its steps to
// them untested, testing each only when it pops: the steps that lead away from the goal are never
// tested. A node a later query reaches again has all its candidates tested then and keeps only
// its links, so the nodes that queries keep passing cost what they would with every link known.
// What is learnt of a pair is kept for both nodes until the next Build. Each pair is tested one
// way (from the lower node index), so the graph is the same whichever node asks first, and the
// search takes the very steps it would take with every link known (see FindPath).
//
// Queries keep what they learn about their end points until the next Build: the nodes a start
// sees, and whether each node expanded on the way sees the goal. Customers walk from a few spawn
// points to a few seats, so most queries find both ends known and only run A*. The answers are
// the same as without the cache, to the bit.
class NavGraph {
 public:
  // Rebuilds the nodes for `space` and forgets all links (work grows with the box count; listing
  // a node's candidates costs a look at every other node when a query first reaches it).
  void Build(const NavFreeSpace& space);
  // Brings the graph built for an earlier space up to date with `space`, which holds the same
  // boxes followed by new ones from `firstNewBox` on. The result is the graph Build would make, to
  // the bit and in the same node order; the work is the known links the new boxes may cut and the
  // listing of the new corners as candidates of the listed nodes, not the whole graph again.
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
  // What is known of a node's links. Listed (the first time a query reaches the node): `links`
  // holds every candidate, the nodes the line to which grazes both corners, in node order with
  // their lengths, and `sees` what is known of each. Settled (when a later query reaches it
  // again): every candidate is tested, and `links` holds only the ones it sees, so that a node
  // queries keep passing costs no more than the links it has.
  struct NodeLinks {
    enum class Stage : std::uint8_t { Unlisted, Listed, Settled };
    Stage stage = Stage::Unlisted;
    std::vector<Link> links;
    std::vector<std::uint8_t> sees;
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
  // An open-list entry: a step to `node` from `from` (-1: the start), reaching it at `reached`.
  // A step not tested yet names its place among the candidates of `from`; it is tested when it
  // pops, and dropped if `from` does not see the node.
  struct Open {
    float cost = 0.0f;  // `reached` plus the straight rest to the goal
    int node = 0;
    float reached = 0.0f;
    int order = 0;  // pushes count up, so that of equal steps the earlier pops first
    int from = -1;
    int untested = -1;
  };

  // A straight walk from `from` that turns at this node goes around the corner, not into the box.
  static bool IsTangent(const Node& node, glm::vec2 from);
  static std::uint64_t KeyOf(glm::vec2 p);
  static bool PopsLater(const Open& a, const Open& b);
  // The place of `node` among links in node order, or -1.
  static int PlaceOf(const std::vector<Link>& links, int node);
  void AddCornerNodes(const NavFreeSpace& space, const NavBox& box);
  bool IsPair(std::size_t i, std::size_t j) const;
  // Whether nodes i < j see each other, asking first the boxes that blocked the latest tests: a
  // search tests steps near one another, and most of the field hides behind the same few rocks.
  bool IsLink(const NavFreeSpace& space, std::size_t i, std::size_t j) const;
  // The node's candidates, listed the first time a query asks for them, with what the nodes
  // listed before already know of each pair.
  NodeLinks& ListedLinksOf(std::size_t node) const;
  // What node's record knows of the pair it makes with `other`.
  std::uint8_t KnownSight(std::size_t node, int other) const;
  // Whether a listed node sees its candidate `c`, tested the first time and kept for both nodes.
  bool SeesCandidate(const NavFreeSpace& space, std::size_t node, std::size_t c) const;
  // Tests every candidate of a listed node and keeps the seen ones only.
  void Settle(const NavFreeSpace& space, std::size_t node) const;
  // The links of a node a walk leaves: listed the first time, settled the next.
  const NodeLinks& LinksToWalk(const NavFreeSpace& space, std::size_t node) const;
  // The links a node sees, all tested now if they were not yet.
  const std::vector<Link>& SettledLinksOf(const NavFreeSpace& space, std::size_t node) const;
  // Nodes a walk from a free point can head to first.
  std::vector<Link> StartLinks(const NavFreeSpace& space, glm::vec2 from) const;
  KnownStart& KnownStartOf(glm::vec2 from) const;
  std::vector<float>& KnownGoalLengths(glm::vec2 to) const;
  void ForgetEndPoints();

  std::vector<Node> nodes_;
  // Per node, its candidates and what is known of them.
  mutable std::vector<NodeLinks> links_;
  // A few hundred end points each, the oldest replaced first.
  mutable std::vector<KnownStart> knownStarts_;
  mutable std::vector<KnownGoal> knownGoals_;
  mutable std::size_t nextStart_ = 0;
  mutable std::size_t nextGoal_ = 0;
  // The boxes that blocked the latest link tests, latest first.
  mutable std::vector<int> blockers_;
  // A*'s lists, kept for their capacity.
  mutable std::vector<float> cost_;
  mutable std::vector<int> parent_;
  mutable std::vector<std::uint8_t> closed_;
  mutable std::vector<Open> open_;
};

}  // namespace sushi
