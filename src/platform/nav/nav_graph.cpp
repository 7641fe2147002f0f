#include "platform/nav/nav_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/nav/nav_free_space.h"

namespace sushi {

namespace {

// Nodes sit this far out from their corner along both faces: twice the skin, so that a node stays
// clear of its own box by a margin that float rounding cannot eat.
constexpr float kNodeOutset = 2.0f * NavFreeSpace::kSkin;
// Below this sine of the angle a corner's neighbour counts as lying on the line (kept, not pruned).
constexpr float kTangentTolerance = 1e-4f;
constexpr float kUnreached = std::numeric_limits<float>::infinity();
constexpr float kNoLink = std::numeric_limits<float>::infinity();
constexpr float kNotAsked = -1.0f;
// Enough for every seat of a grown restaurant to stay known as a goal.
constexpr std::size_t kKnownEndPoints = 256;
constexpr std::size_t kStartSettledAtOnce = 64;
// Enough for the rocks around the corners tested last, few enough that asking them all stays cheap.
constexpr std::size_t kBlockersKept = 8;
constexpr std::uint8_t kNotAskedYet = 0;
constexpr std::uint8_t kSeen = 1;
constexpr std::uint8_t kUnseen = 2;

using nav::Cross;
using nav::Dot;
float Length(glm::vec2 a) {
  return std::sqrt(Dot(a, a));
}

}  // namespace

// The order is total (cost, node, then the cost to reach the node and the push order), so every
// heap implementation pops the entries in the same sequence. Of equally costly steps to one node
// the one that reaches it cheapest pops first, and of those the one pushed first: the step that a
// search knowing every link beforehand keeps.
bool NavGraph::PopsLater(const Open& a, const Open& b) {
  if (a.cost != b.cost) return a.cost > b.cost;
  if (a.node != b.node) return a.node > b.node;
  if (a.reached != b.reached) return a.reached > b.reached;
  return a.order > b.order;
}

bool NavGraph::IsTangent(const Node& node, glm::vec2 from) {
  const glm::vec2 line = node.corner - from;
  const float before = Cross(line, node.before - from);
  const float after = Cross(line, node.after - from);
  // Neighbours on one side (or on the line) need no tolerance: the common case, without a root.
  if (!(before > 0.0f && after < 0.0f) && !(before < 0.0f && after > 0.0f)) return true;
  const float tolerance = kTangentTolerance * Length(line) * node.edge;
  // The neighbours on opposite sides of the line mean the line enters the box at this corner.
  return !((before > tolerance && after < -tolerance) ||
           (before < -tolerance && after > tolerance));
}

void NavGraph::Build(const NavFreeSpace& space) {
  ForgetEndPoints();
  nodes_.clear();
  blockers_.clear();  // box numbers change with a removal
  for (const NavBox& box : space.Boxes()) AddCornerNodes(space, box);
  links_.assign(nodes_.size(), {});
}

void NavGraph::AddBoxes(const NavFreeSpace& space, std::size_t firstNewBox) {
  ForgetEndPoints();
  const std::vector<NavBox>& boxes = space.Boxes();
  // The nodes the new boxes cover go; the others keep their order, as Build would list them.
  std::vector<int> newIndex(nodes_.size(), -1);
  std::vector<Node> kept;
  kept.reserve(nodes_.size() + 4 * (boxes.size() - firstNewBox));
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!space.IsClear(nodes_[i].position)) continue;
    newIndex[i] = static_cast<int>(kept.size());
    kept.push_back(nodes_[i]);
  }
  // What a node knows of a pair stays, except that a new box may block a link it sees, tested
  // from the lower index as a full build tests it. Nodes not listed yet stay so.
  const auto isBlockedByNewBox = [&](glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const glm::vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const glm::vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    for (std::size_t k = firstNewBox; k < boxes.size(); ++k) {
      if (boxes[k].MayTouch(lo, hi) && boxes[k].ClipSegment(a, d).hits) return true;
    }
    return false;
  };
  // Worked in place, lowest node first: a kept node moves down to its new index, if at all.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const int place = newIndex[i];
    if (place < 0) continue;
    NodeLinks& known = links_[i];
    const bool isSettled = known.stage == NodeLinks::Stage::Settled;
    std::size_t written = 0;
    for (std::size_t c = 0; c < known.links.size(); ++c) {
      const auto j = static_cast<std::size_t>(known.links[c].node);
      const int to = newIndex[j];
      if (to < 0) continue;
      std::uint8_t sees = isSettled ? kSeen : known.sees[c];
      if (sees == kSeen &&
          isBlockedByNewBox(nodes_[std::min(i, j)].position, nodes_[std::max(i, j)].position)) {
        if (isSettled) continue;
        sees = kUnseen;
      }
      known.links[written] = {to, known.links[c].length};
      if (!isSettled) known.sees[written] = sees;
      ++written;
    }
    known.links.resize(written);
    if (!isSettled) known.sees.resize(written);
    if (static_cast<std::size_t>(place) != i) {
      links_[static_cast<std::size_t>(place)] = std::move(known);
    }
  }
  links_.resize(kept.size());
  nodes_ = std::move(kept);
  const std::size_t firstNewNode = nodes_.size();
  for (std::size_t k = firstNewBox; k < boxes.size(); ++k) AddCornerNodes(space, boxes[k]);
  links_.resize(nodes_.size());
  // The new nodes come last, so a node's links stay in node order with them appended: untested
  // for a listed node, tested at once for a settled one, which knows all its links.
  for (std::size_t i = 0; i < firstNewNode; ++i) {
    NodeLinks& known = links_[i];
    if (known.stage == NodeLinks::Stage::Unlisted) continue;
    const bool isSettled = known.stage == NodeLinks::Stage::Settled;
    for (std::size_t j = firstNewNode; j < nodes_.size(); ++j) {
      if (!IsPair(i, j) || (isSettled && !IsLink(space, i, j))) continue;
      known.links.push_back({static_cast<int>(j), Length(nodes_[j].position - nodes_[i].position)});
      if (!isSettled) known.sees.push_back(kNotAskedYet);
    }
  }
}

void NavGraph::AddCornerNodes(const NavFreeSpace& space, const NavBox& box) {
  const std::array<glm::vec2, 4> corners = box.Corners();
  for (int j = 0; j < 4; ++j) {
    const glm::vec2 position = box.Corner(j, kNodeOutset);
    if (!space.IsClear(position)) continue;  // inside another box, or off the floor
    const glm::vec2 corner = corners[static_cast<std::size_t>(j)];
    const glm::vec2 before = corners[static_cast<std::size_t>((j + 3) % 4)];
    const glm::vec2 after = corners[static_cast<std::size_t>((j + 1) % 4)];
    nodes_.push_back({position, corner, before, after,
                      std::max(Length(before - corner), Length(after - corner))});
  }
}

// Whether nodes i < j may be joined: the line between them grazes both corners.
bool NavGraph::IsPair(std::size_t i, std::size_t j) const {
  const Node& a = nodes_[i];
  const Node& b = nodes_[j];
  return IsTangent(a, b.position) && IsTangent(b, a.position);
}

bool NavGraph::IsLink(const NavFreeSpace& space, std::size_t i, std::size_t j) const {
  const glm::vec2 a = nodes_[i].position;
  const glm::vec2 b = nodes_[j].position;
  for (std::size_t k = 0; k < blockers_.size(); ++k) {
    if (!space.IsBlockedBy(blockers_[k], a, b)) continue;
    // Moved one place up, so that the boxes that block most are asked first.
    if (k > 0) std::swap(blockers_[k], blockers_[k - 1]);
    return false;
  }
  const int blocking = space.FirstBlockingBox(a, b);
  if (blocking < 0) return true;
  if (blockers_.size() == kBlockersKept) blockers_.pop_back();
  blockers_.insert(blockers_.begin(), blocking);
  return false;
}

int NavGraph::PlaceOf(const std::vector<Link>& links, int node) {
  const auto found = std::lower_bound(links.begin(), links.end(), node,
                                      [](const Link& link, int n) { return link.node < n; });
  return found != links.end() && found->node == node ? static_cast<int>(found - links.begin()) : -1;
}

NavGraph::NodeLinks& NavGraph::ListedLinksOf(std::size_t node) const {
  NodeLinks& known = links_[node];
  if (known.stage != NodeLinks::Stage::Unlisted) return known;
  known.stage = NodeLinks::Stage::Listed;
  for (std::size_t other = 0; other < nodes_.size(); ++other) {
    if (other == node) continue;
    const std::size_t lower = std::min(node, other);
    const std::size_t upper = std::max(node, other);
    if (!IsPair(lower, upper)) continue;
    known.links.push_back(
        {static_cast<int>(other), Length(nodes_[upper].position - nodes_[lower].position)});
    known.sees.push_back(KnownSight(other, static_cast<int>(node)));
  }
  return known;
}

std::uint8_t NavGraph::KnownSight(std::size_t node, int other) const {
  const NodeLinks& known = links_[node];
  if (known.stage == NodeLinks::Stage::Unlisted) return kNotAskedYet;
  const int place = PlaceOf(known.links, other);
  if (known.stage == NodeLinks::Stage::Settled) return place >= 0 ? kSeen : kUnseen;
  return place >= 0 ? known.sees[static_cast<std::size_t>(place)] : kNotAskedYet;
}

bool NavGraph::SeesCandidate(const NavFreeSpace& space, std::size_t node, std::size_t c) const {
  NodeLinks& known = links_[node];
  std::uint8_t& sees = known.sees[c];
  if (sees != kNotAskedYet) return sees == kSeen;
  const auto other = static_cast<std::size_t>(known.links[c].node);
  sees = IsLink(space, std::min(node, other), std::max(node, other)) ? kSeen : kUnseen;
  // A settled node knows the pair already; an unlisted one copies it when it is listed.
  NodeLinks& mirror = links_[other];
  if (mirror.stage == NodeLinks::Stage::Listed) {
    const int place = PlaceOf(mirror.links, static_cast<int>(node));
    if (place >= 0) mirror.sees[static_cast<std::size_t>(place)] = sees;
  }
  return sees == kSeen;
}

void NavGraph::Settle(const NavFreeSpace& space, std::size_t node) const {
  NodeLinks& known = links_[node];
  std::vector<Link> seen;
  for (std::size_t c = 0; c < known.links.size(); ++c) {
    if (SeesCandidate(space, node, c)) seen.push_back(known.links[c]);
  }
  known.links = std::move(seen);
  known.sees.clear();
  known.stage = NodeLinks::Stage::Settled;
}

const NavGraph::NodeLinks& NavGraph::LinksToWalk(const NavFreeSpace& space,
                                                 std::size_t node) const {
  // A node is walked from once a query: one listed already was reached by an earlier query.
  if (links_[node].stage == NodeLinks::Stage::Listed) Settle(space, node);
  return ListedLinksOf(node);
}

const std::vector<NavGraph::Link>& NavGraph::SettledLinksOf(const NavFreeSpace& space,
                                                            std::size_t node) const {
  if (ListedLinksOf(node).stage == NodeLinks::Stage::Listed) Settle(space, node);
  return links_[node].links;
}

std::vector<NavGraph::Link> NavGraph::StartLinks(const NavFreeSpace& space, glm::vec2 from) const {
  std::vector<Link> links;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    if (IsTangent(node, from) && space.IsSegmentClear(from, node.position)) {
      links.push_back({static_cast<int>(i), Length(node.position - from)});
    }
  }
  return links;
}

std::uint64_t NavGraph::KeyOf(glm::vec2 p) {
  std::uint32_t x = 0;
  std::uint32_t z = 0;
  std::memcpy(&x, &p.x, sizeof x);
  std::memcpy(&z, &p.y, sizeof z);
  return (static_cast<std::uint64_t>(x) << 32) | z;
}

NavGraph::KnownStart& NavGraph::KnownStartOf(glm::vec2 from) const {
  const std::uint64_t key = KeyOf(from);
  for (KnownStart& known : knownStarts_) {
    if (known.key == key) return known;
  }
  KnownStart* slot = nullptr;
  if (knownStarts_.size() < kKnownEndPoints) {
    slot = &knownStarts_.emplace_back();
  } else {
    slot = &knownStarts_[nextStart_];
    nextStart_ = (nextStart_ + 1) % kKnownEndPoints;
  }
  slot->key = key;
  // Only the nodes a walk from here could turn at; whether it sees them is asked when needed.
  slot->candidates.clear();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (IsTangent(nodes_[i], from)) {
      slot->candidates.push_back({static_cast<int>(i), Length(nodes_[i].position - from)});
    }
  }
  slot->sees.assign(slot->candidates.size(), kNotAskedYet);
  return *slot;
}

std::vector<float>& NavGraph::KnownGoalLengths(glm::vec2 to) const {
  const std::uint64_t key = KeyOf(to);
  for (KnownGoal& known : knownGoals_) {
    if (known.key == key) return known.lengths;
  }
  KnownGoal* slot = nullptr;
  if (knownGoals_.size() < kKnownEndPoints) {
    slot = &knownGoals_.emplace_back();
  } else {
    slot = &knownGoals_[nextGoal_];
    nextGoal_ = (nextGoal_ + 1) % kKnownEndPoints;
  }
  slot->key = key;
  slot->lengths.assign(nodes_.size(), kNotAsked);
  return slot->lengths;
}

void NavGraph::ForgetEndPoints() {
  knownStarts_.clear();
  knownGoals_.clear();
  nextStart_ = 0;
  nextGoal_ = 0;
}

// A* in which a step is tested only when it pops. It pops the very nodes, with the same costs
// and parents, as a search that knew every link beforehand: an untested step is dropped when it
// pops and proves blocked, as if never pushed, and a step is not pushed when a tested one to the
// same node already reaches it as cheaply (that one pops first, by PopsLater). The start is one
// more source of steps, with its own candidates.
std::optional<std::vector<glm::vec2>> NavGraph::FindPath(const NavFreeSpace& space, glm::vec2 from,
                                                         glm::vec2 to) const {
  if (space.IsSegmentClear(from, to)) return std::vector<glm::vec2>{from, to};
  const int count = static_cast<int>(nodes_.size());
  const int goal = count;  // the target is one more node, reached from the nodes that see it
  // Until a node pops, `cost` holds the cheapest tested step pushed to it.
  std::vector<float>& cost = cost_;
  std::vector<int>& parent = parent_;
  std::vector<std::uint8_t>& closed = closed_;
  cost.assign(static_cast<std::size_t>(count) + 1, kUnreached);
  parent.assign(static_cast<std::size_t>(count) + 1, -1);
  closed.assign(static_cast<std::size_t>(count) + 1, 0);
  std::vector<float>& goalLengths = KnownGoalLengths(to);
  KnownStart& start = KnownStartOf(from);
  std::vector<Open>& open = open_;
  open.clear();
  int pushes = 0;
  bool isHeap = false;  // the start's steps are put in first and made a heap at once
  const auto push = [&](int node, float reached, int source, int untested) {
    const float remaining =
        node == goal ? 0.0f : Length(to - nodes_[static_cast<std::size_t>(node)].position);
    open.push_back({reached + remaining, node, reached, pushes++, source, untested});
    if (isHeap) std::push_heap(open.begin(), open.end(), PopsLater);
  };
  // A step that is known to be walkable is pushed as tested; one not known yet, untested.
  const auto offer = [&](int node, float reached, int source, std::uint8_t sees, int place) {
    const auto index = static_cast<std::size_t>(node);
    if (sees == kUnseen || closed[index] || !(reached < cost[index])) return;
    if (sees == kSeen) {
      cost[index] = reached;
      push(node, reached, source, -1);
    } else {
      push(node, reached, source, place);
    }
  };
  const auto isWalkable = [&](const Open& step) {
    if (step.untested < 0) return true;
    const auto c = static_cast<std::size_t>(step.untested);
    if (step.from >= 0) return SeesCandidate(space, static_cast<std::size_t>(step.from), c);
    if (start.sees[c] == kNotAskedYet) {
      const glm::vec2 node = nodes_[static_cast<std::size_t>(step.node)].position;
      start.sees[c] = space.IsSegmentClear(from, node) ? kSeen : kUnseen;
    }
    return start.sees[c] == kSeen;
  };
  // A start with few candidates is settled at once (and known for the next query); one on a wide
  // field with many leaves each candidate untested until A* reaches it. Both walk the same way.
  const bool isSettledAtOnce = start.candidates.size() <= kStartSettledAtOnce;
  for (std::size_t c = 0; c < start.candidates.size(); ++c) {
    const Link& link = start.candidates[c];
    if (isSettledAtOnce && start.sees[c] == kNotAskedYet) {
      const glm::vec2 node = nodes_[static_cast<std::size_t>(link.node)].position;
      start.sees[c] = space.IsSegmentClear(from, node) ? kSeen : kUnseen;
    }
    offer(link.node, link.length, -1, start.sees[c], static_cast<int>(c));
  }
  std::make_heap(open.begin(), open.end(), PopsLater);
  isHeap = true;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), PopsLater);
    const Open step = open.back();
    open.pop_back();
    const auto index = static_cast<std::size_t>(step.node);
    if (closed[index] || !isWalkable(step)) continue;
    closed[index] = 1;
    cost[index] = step.reached;
    parent[index] = step.from;
    if (step.node == goal) {
      std::vector<glm::vec2> path{to};
      for (int node = parent[index]; node >= 0; node = parent[static_cast<std::size_t>(node)]) {
        path.push_back(nodes_[static_cast<std::size_t>(node)].position);
      }
      path.push_back(from);
      std::reverse(path.begin(), path.end());
      return path;
    }
    const Node& node = nodes_[index];
    // The link to the target is found only for nodes that are expanded, which are few.
    float& toGoal = goalLengths[index];
    if (toGoal == kNotAsked) {
      toGoal = IsTangent(node, to) && space.IsSegmentClear(node.position, to)
                   ? Length(to - node.position)
                   : kNoLink;
    }
    if (toGoal != kNoLink) offer(goal, step.reached + toGoal, step.node, kSeen, -1);
    // An untested step names its place among this node's candidates, which stay as they are
    // for the rest of the query: the node is not walked from again.
    const NodeLinks& links = LinksToWalk(space, index);
    const bool isSettled = links.stage == NodeLinks::Stage::Settled;
    for (std::size_t c = 0; c < links.links.size(); ++c) {
      const Link& link = links.links[c];
      offer(link.node, step.reached + link.length, step.node, isSettled ? kSeen : links.sees[c],
            static_cast<int>(c));
    }
  }
  return std::nullopt;
}

std::vector<glm::vec2> NavGraph::ReachableNodes(const NavFreeSpace& space, glm::vec2 from) const {
  std::vector<bool> reached(nodes_.size(), false);
  std::vector<int> frontier;
  for (const Link& link : StartLinks(space, from)) {
    reached[static_cast<std::size_t>(link.node)] = true;
    frontier.push_back(link.node);
  }
  while (!frontier.empty()) {
    const auto index = static_cast<std::size_t>(frontier.back());
    frontier.pop_back();
    for (const Link& link : SettledLinksOf(space, index)) {
      const auto next = static_cast<std::size_t>(link.node);
      if (!reached[next]) {
        reached[next] = true;
        frontier.push_back(static_cast<int>(next));
      }
    }
  }
  std::vector<glm::vec2> positions;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (reached[i]) positions.push_back(nodes_[i].position);
  }
  return positions;
}

}  // namespace sushi
