#include "platform/nav/nav_graph.h"

#include <algorithm>
#include <cmath>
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
  const float edge = std::max(Length(node.before - node.corner), Length(node.after - node.corner));
  const float tolerance = kTangentTolerance * Length(line) * edge;
  // The neighbours on opposite sides of the line mean the line enters the box at this corner.
  return !((before > tolerance && after < -tolerance) ||
           (before < -tolerance && after > tolerance));
}

void NavGraph::Build(const NavFreeSpace& space) {
  nodes_.clear();
  for (const NavBox& box : space.Boxes()) {
    const std::array<glm::vec2, 4> corners = box.Corners();
    for (int j = 0; j < 4; ++j) {
      const glm::vec2 position = box.Corner(j, kNodeOutset);
      if (!space.IsClear(position)) continue;  // inside another box, or off the floor
      nodes_.push_back({position, corners[static_cast<std::size_t>(j)],
                        corners[static_cast<std::size_t>((j + 3) % 4)],
                        corners[static_cast<std::size_t>((j + 1) % 4)]});
    }
  }
  const std::size_t count = nodes_.size();
  std::vector<std::vector<Link>> adjacent(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const Node& a = nodes_[i];
      const Node& b = nodes_[j];
      if (!IsTangent(a, b.position) || !IsTangent(b, a.position)) continue;
      if (!space.IsSegmentClear(a.position, b.position)) continue;
      const float length = Length(b.position - a.position);
      adjacent[i].push_back({static_cast<int>(j), length});
      adjacent[j].push_back({static_cast<int>(i), length});
    }
  }
  firstLink_.assign(count + 1, 0);
  links_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    firstLink_[i] = static_cast<int>(links_.size());
    links_.insert(links_.end(), adjacent[i].begin(), adjacent[i].end());
  }
  firstLink_[count] = static_cast<int>(links_.size());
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

std::optional<std::vector<glm::vec2>> NavGraph::FindPath(const NavFreeSpace& space, glm::vec2 from,
                                                         glm::vec2 to) const {
  if (space.IsSegmentClear(from, to)) return std::vector<glm::vec2>{from, to};
  const int count = static_cast<int>(nodes_.size());
  const int goal = count;  // the target is one more node, reached from the nodes that see it
  std::vector<float> cost(static_cast<std::size_t>(count) + 1, kUnreached);
  std::vector<int> parent(static_cast<std::size_t>(count) + 1, -1);
  std::vector<bool> closed(static_cast<std::size_t>(count), false);
  std::vector<Open> open;
  auto push = [&](int node, float pathCost) {
    const float remaining =
        node == goal ? 0.0f : Length(to - nodes_[static_cast<std::size_t>(node)].position);
    open.push_back({pathCost + remaining, node});
    std::push_heap(open.begin(), open.end(), PopsLater);
  };
  for (const Link& link : StartLinks(space, from)) {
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
    closed[index] = true;
    const Node& node = nodes_[index];
    // The link to the target is found only for nodes that are expanded, which are few.
    if (IsTangent(node, to) && space.IsSegmentClear(node.position, to)) {
      const float viaNode = cost[index] + Length(to - node.position);
      if (viaNode < cost[static_cast<std::size_t>(goal)]) {
        cost[static_cast<std::size_t>(goal)] = viaNode;
        parent[static_cast<std::size_t>(goal)] = current;
        push(goal, viaNode);
      }
    }
    for (int l = firstLink_[index]; l < firstLink_[index + 1]; ++l) {
      const Link& link = links_[static_cast<std::size_t>(l)];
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
    for (int l = firstLink_[index]; l < firstLink_[index + 1]; ++l) {
      const auto next = static_cast<std::size_t>(links_[static_cast<std::size_t>(l)].node);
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
