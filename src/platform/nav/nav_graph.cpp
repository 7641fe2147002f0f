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
// Enough for the rocks around one corner, few enough that asking them all stays cheap.
constexpr std::size_t kBlockersKept = 8;
constexpr std::uint8_t kNotAskedYet = 0;
constexpr std::uint8_t kSeen = 1;
constexpr std::uint8_t kUnseen = 2;

using nav::Cross;
using nav::Dot;
float Length(glm::vec2 a) {
  return std::sqrt(Dot(a, a));
}

// An open-list entry. The order is total (cost, then node index), so every heap implementation pops
// the entries in the same sequence.
// A start's entries are pushed before anyone knows whether the start sees their node (`start` is
// the node's place in the start's candidates, else -1). Popped, such an entry is taken only if
// the start sees the node, and it pops before an ordinary entry of the same cost and node: the
// walk is then the one it would be had only the seen nodes been pushed at first, to the bit.
struct Open {
  float cost = 0.0f;
  int node = 0;
  int start = -1;
};
bool PopsLater(const Open& a, const Open& b) {
  if (a.cost != b.cost) return a.cost > b.cost;
  if (a.node != b.node) return a.node > b.node;
  return a.start < 0 && b.start >= 0;
}

}  // namespace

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
  for (const NavBox& box : space.Boxes()) AddCornerNodes(space, box);
  adjacent_.assign(nodes_.size(), {});
  isLinked_.assign(nodes_.size(), 0);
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
  // A link of a node whose links are known stays unless a new box blocks it, tested from the
  // lower index as a full build tests it. Nodes not asked yet stay so.
  const auto isBlockedByNewBox = [&](glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const glm::vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const glm::vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    for (std::size_t k = firstNewBox; k < boxes.size(); ++k) {
      if (boxes[k].MayTouch(lo, hi) && boxes[k].ClipSegment(a, d).hits) return true;
    }
    return false;
  };
  std::vector<std::vector<Link>> adjacent(kept.size());
  std::vector<std::uint8_t> isLinked(kept.size(), 0);
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const int from = newIndex[i];
    if (from < 0 || !isLinked_[i]) continue;
    isLinked[static_cast<std::size_t>(from)] = 1;
    for (const Link& link : adjacent_[i]) {
      const auto j = static_cast<std::size_t>(link.node);
      const int to = newIndex[j];
      if (to < 0) continue;
      const glm::vec2 lower = nodes_[std::min(i, j)].position;
      const glm::vec2 upper = nodes_[std::max(i, j)].position;
      if (isBlockedByNewBox(lower, upper)) continue;
      adjacent[static_cast<std::size_t>(from)].push_back({to, link.length});
    }
  }
  nodes_ = std::move(kept);
  adjacent_ = std::move(adjacent);
  isLinked_ = std::move(isLinked);
  const std::size_t firstNewNode = nodes_.size();
  for (std::size_t k = firstNewBox; k < boxes.size(); ++k) AddCornerNodes(space, boxes[k]);
  adjacent_.resize(nodes_.size());
  isLinked_.resize(nodes_.size(), 0);
  // The new nodes come last, so a known list stays in node order with them appended.
  for (std::size_t i = 0; i < firstNewNode; ++i) {
    if (!isLinked_[i]) continue;
    for (std::size_t j = firstNewNode; j < nodes_.size(); ++j) {
      if (IsLink(space, i, j)) {
        adjacent_[i].push_back(
            {static_cast<int>(j), Length(nodes_[j].position - nodes_[i].position)});
      }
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

// Whether nodes i < j are joined, tested the one way a full build would test it.
bool NavGraph::IsLink(const NavFreeSpace& space, std::size_t i, std::size_t j) const {
  const Node& a = nodes_[i];
  const Node& b = nodes_[j];
  if (!IsTangent(a, b.position) || !IsTangent(b, a.position)) return false;
  return space.IsSegmentClearBetweenClearPoints(a.position, b.position);
}

bool NavGraph::IsLinkPastBlockers(const NavFreeSpace& space, std::size_t i, std::size_t j) const {
  const Node& a = nodes_[i];
  const Node& b = nodes_[j];
  if (!IsTangent(a, b.position) || !IsTangent(b, a.position)) return false;
  for (std::size_t k = 0; k < blockers_.size(); ++k) {
    if (!space.IsBlockedBy(blockers_[k], a.position, b.position)) continue;
    // Moved one place up, so that the boxes that block most are asked first.
    if (k > 0) std::swap(blockers_[k], blockers_[k - 1]);
    return false;
  }
  const int blocking = space.FirstBlockingBox(a.position, b.position);
  if (blocking < 0) return true;
  if (blockers_.size() == kBlockersKept) blockers_.pop_back();
  blockers_.insert(blockers_.begin(), blocking);
  return false;
}

const std::vector<NavGraph::Link>& NavGraph::LinksOf(const NavFreeSpace& space,
                                                     std::size_t node) const {
  std::vector<Link>& links = adjacent_[node];
  if (isLinked_[node]) return links;
  isLinked_[node] = 1;
  blockers_.clear();
  for (std::size_t other = 0; other < nodes_.size(); ++other) {
    if (other == node) continue;
    const std::size_t lower = std::min(node, other);
    const std::size_t upper = std::max(node, other);
    if (IsLinkPastBlockers(space, lower, upper)) {
      links.push_back(
          {static_cast<int>(other), Length(nodes_[upper].position - nodes_[lower].position)});
    }
  }
  return links;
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

std::optional<std::vector<glm::vec2>> NavGraph::FindPath(const NavFreeSpace& space, glm::vec2 from,
                                                         glm::vec2 to) const {
  if (space.IsSegmentClear(from, to)) return std::vector<glm::vec2>{from, to};
  const int count = static_cast<int>(nodes_.size());
  const int goal = count;  // the target is one more node, reached from the nodes that see it
  std::vector<float>& cost = cost_;
  std::vector<int>& parent = parent_;
  std::vector<std::uint8_t>& closed = closed_;
  cost.assign(static_cast<std::size_t>(count) + 1, kUnreached);
  parent.assign(static_cast<std::size_t>(count) + 1, -1);
  closed.assign(static_cast<std::size_t>(count), 0);
  std::vector<float>& goalLengths = KnownGoalLengths(to);
  KnownStart& start = KnownStartOf(from);
  std::vector<Open> open;
  open.reserve(start.candidates.size() + 16);
  const auto keyOf = [&](int node, float pathCost) {
    const float remaining =
        node == goal ? 0.0f : Length(to - nodes_[static_cast<std::size_t>(node)].position);
    return pathCost + remaining;
  };
  auto push = [&](int node, float pathCost) {
    open.push_back({keyOf(node, pathCost), node});
    std::push_heap(open.begin(), open.end(), PopsLater);
  };
  // A start with few candidates is settled at once (and known for the next query); one on a wide
  // field with many defers each candidate until A* reaches it. Both walk the same way.
  const bool isSettledAtOnce = start.candidates.size() <= kStartSettledAtOnce;
  for (std::size_t c = 0; c < start.candidates.size(); ++c) {
    const Link& link = start.candidates[c];
    const auto index = static_cast<std::size_t>(link.node);
    if (isSettledAtOnce && start.sees[c] == kNotAskedYet) {
      start.sees[c] = space.IsSegmentClear(from, nodes_[index].position) ? kSeen : kUnseen;
    }
    if (start.sees[c] == kUnseen) continue;
    if (isSettledAtOnce) {
      cost[index] = link.length;
      open.push_back({keyOf(link.node, link.length), link.node});
    } else {
      open.push_back({keyOf(link.node, link.length), link.node, static_cast<int>(c)});
    }
  }
  std::make_heap(open.begin(), open.end(), PopsLater);
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), PopsLater);
    const Open entry = open.back();
    const int current = entry.node;
    open.pop_back();
    if (entry.start >= 0) {
      // A start's entry: the node is reached from the start, if the start sees it, unless a
      // walk strictly shorter reached it first.
      const auto c = static_cast<std::size_t>(entry.start);
      const auto index = static_cast<std::size_t>(current);
      if (closed[index]) continue;
      if (start.sees[c] == kNotAskedYet) {
        start.sees[c] = space.IsSegmentClear(from, nodes_[index].position) ? kSeen : kUnseen;
      }
      if (start.sees[c] == kUnseen) continue;
      const float length = start.candidates[c].length;
      if (!(cost[index] < length)) {
        cost[index] = length;
        parent[index] = -1;
      }
    }
    if (current == goal) {
      std::vector<glm::vec2> path{to};
      for (int node = parent[static_cast<std::size_t>(goal)]; node >= 0;
           node = parent[static_cast<std::size_t>(node)]) {
        path.push_back(nodes_[static_cast<std::size_t>(node)].position);
      }
      path.push_back(from);
      std::reverse(path.begin(), path.end());
      return path;
    }
    const auto index = static_cast<std::size_t>(current);
    if (closed[index]) continue;
    closed[index] = 1;
    const Node& node = nodes_[index];
    // The link to the target is found only for nodes that are expanded, which are few.
    float& toGoal = goalLengths[index];
    if (toGoal == kNotAsked) {
      toGoal = IsTangent(node, to) && space.IsSegmentClear(node.position, to)
                   ? Length(to - node.position)
                   : kNoLink;
    }
    if (toGoal != kNoLink) {
      const float viaNode = cost[index] + toGoal;
      if (viaNode < cost[static_cast<std::size_t>(goal)]) {
        cost[static_cast<std::size_t>(goal)] = viaNode;
        parent[static_cast<std::size_t>(goal)] = current;
        push(goal, viaNode);
      }
    }
    for (const Link& link : LinksOf(space, index)) {
      const auto next = static_cast<std::size_t>(link.node);
      if (closed[next]) continue;
      const float viaNode = cost[index] + link.length;
      if (viaNode < cost[next]) {
        cost[next] = viaNode;
        parent[next] = current;
        push(link.node, viaNode);
      }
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
    for (const Link& link : LinksOf(space, index)) {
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
