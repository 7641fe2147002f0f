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
constexpr std::size_t kKnownEndPoints = 48;

float Dot(glm::vec2 a, glm::vec2 b) {
  return a.x * b.x + a.y * b.y;
}
float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float Length(glm::vec2 a) {
  return std::sqrt(Dot(a, a));
}

// An open-list entry. The order is total (cost, then node index), so every heap implementation pops
// the entries in the same sequence.
struct Open {
  float cost = 0.0f;
  int node = 0;
};
bool PopsLater(const Open& a, const Open& b) {
  return a.cost > b.cost || (a.cost == b.cost && a.node > b.node);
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
  LinkNodesFrom(space, 0);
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
  // A link between two kept nodes stays unless a new box blocks it, tested from the lower index
  // as Build tests it; each pair is looked at from its lower end.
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
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const int from = newIndex[i];
    if (from < 0) continue;
    for (const Link& link : adjacent_[i]) {
      const auto j = static_cast<std::size_t>(link.node);
      const int to = newIndex[j];
      if (j <= i || to < 0) continue;
      if (isBlockedByNewBox(nodes_[i].position, nodes_[j].position)) continue;
      adjacent[static_cast<std::size_t>(from)].push_back({to, link.length});
      adjacent[static_cast<std::size_t>(to)].push_back({from, link.length});
    }
  }
  nodes_ = std::move(kept);
  adjacent_ = std::move(adjacent);
  const std::size_t firstNewNode = nodes_.size();
  for (std::size_t k = firstNewBox; k < boxes.size(); ++k) AddCornerNodes(space, boxes[k]);
  adjacent_.resize(nodes_.size());
  LinkNodesFrom(space, firstNewNode);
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

// Links every node from `first` on with every node before it. Each list stays in node order.
void NavGraph::LinkNodesFrom(const NavFreeSpace& space, std::size_t first) {
  for (std::size_t j = first; j < nodes_.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const Node& a = nodes_[i];
      const Node& b = nodes_[j];
      if (!IsTangent(a, b.position) || !IsTangent(b, a.position)) continue;
      if (!space.IsSegmentClearBetweenClearPoints(a.position, b.position)) continue;
      const float length = Length(b.position - a.position);
      adjacent_[i].push_back({static_cast<int>(j), length});
      adjacent_[j].push_back({static_cast<int>(i), length});
    }
  }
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

const std::vector<NavGraph::Link>& NavGraph::KnownStartLinks(const NavFreeSpace& space,
                                                             glm::vec2 from) const {
  const std::uint64_t key = KeyOf(from);
  for (const KnownStart& known : knownStarts_) {
    if (known.key == key) return known.links;
  }
  if (knownStarts_.size() < kKnownEndPoints) {
    knownStarts_.push_back({key, StartLinks(space, from)});
    return knownStarts_.back().links;
  }
  KnownStart& replaced = knownStarts_[nextStart_];
  nextStart_ = (nextStart_ + 1) % kKnownEndPoints;
  replaced = {key, StartLinks(space, from)};
  return replaced.links;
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
  std::vector<Open> open;
  auto push = [&](int node, float pathCost) {
    const float remaining =
        node == goal ? 0.0f : Length(to - nodes_[static_cast<std::size_t>(node)].position);
    open.push_back({pathCost + remaining, node});
    std::push_heap(open.begin(), open.end(), PopsLater);
  };
  for (const Link& link : KnownStartLinks(space, from)) {
    cost[static_cast<std::size_t>(link.node)] = link.length;
    push(link.node, link.length);
  }
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), PopsLater);
    const int current = open.back().node;
    open.pop_back();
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
    for (const Link& link : adjacent_[index]) {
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
    for (const Link& link : adjacent_[index]) {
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
