#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/nav/nav_math.h"

namespace sushi {

namespace {

glm::vec2 Flat(glm::vec3 p) {
  return {p.x, p.z};
}
glm::vec3 Lift(glm::vec2 p) {
  return {p.x, 0.0f, p.y};
}

std::vector<glm::vec3> Lift(const std::vector<glm::vec2>& points) {
  std::vector<glm::vec3> lifted;
  lifted.reserve(points.size());
  for (const glm::vec2& p : points) lifted.push_back(Lift(p));
  return lifted;
}

bool IsHeld(float value) {
  return std::fabs(value) <= NavGeometry::kMaxCoordinate;  // false for NaN as well
}

bool IsHeld(const NavFloorArea& area) {
  return IsHeld(area.minX) && IsHeld(area.minZ) && IsHeld(area.maxX) && IsHeld(area.maxZ);
}

bool IsHeld(const NavBox& box) {
  return IsHeld(box.BoundsMin().x) && IsHeld(box.BoundsMin().y) && IsHeld(box.BoundsMax().x) &&
         IsHeld(box.BoundsMax().y);
}

// Geometry the surface cannot hold was handed to it: a caller broke its contract. A debug build
// stops here; a release build says so and goes on without it.
void RefuseGeometry(const std::string& what, const char* instead = "left out") {
  std::fprintf(stderr, "NavGeometry: %s is past %g units of 0 or not finite; %s\n", what.c_str(),
               static_cast<double>(NavGeometry::kMaxCoordinate), instead);
#ifndef NDEBUG
  std::abort();
#endif
}

std::string Describe(const NavFloorArea& area) {
  char text[160];
  std::snprintf(text, sizeof text, "the floor area [%g, %g, %g, %g]",
                static_cast<double>(area.minX), static_cast<double>(area.minZ),
                static_cast<double>(area.maxX), static_cast<double>(area.maxZ));
  return text;
}

std::string Describe(const NavObstacle& obstacle, float radius) {
  char text[240];
  std::snprintf(text, sizeof text,
                "the obstacle at [%g, %g, %g] with half extents [%g, %g, %g], turned %g degrees, "
                "grown by %g,",
                static_cast<double>(obstacle.centre.x), static_cast<double>(obstacle.centre.y),
                static_cast<double>(obstacle.centre.z), static_cast<double>(obstacle.halfExtents.x),
                static_cast<double>(obstacle.halfExtents.y),
                static_cast<double>(obstacle.halfExtents.z),
                static_cast<double>(obstacle.yawDegrees), static_cast<double>(radius));
  return text;
}

// The areas the surface can hold, the others refused.
std::vector<NavFloorArea> HeldAreas(const std::vector<NavFloorArea>& areas) {
  std::vector<NavFloorArea> held;
  held.reserve(areas.size());
  for (const NavFloorArea& area : areas) {
    if (IsHeld(area)) {
      held.push_back(area);
    } else {
      RefuseGeometry(Describe(area));
    }
  }
  return held;
}

float HeldRadius(float radius) {
  if (IsHeld(radius)) return std::max(radius, 0.0f);
  char text[80];
  std::snprintf(text, sizeof text, "the agent radius %g", static_cast<double>(radius));
  RefuseGeometry(text, "taken as 0");
  return 0.0f;
}

// The floor shrunk by the radius, as the outline's rectangle shrunk by it minus the gaps grown by
// it. Shrinking each area on its own would open a seam where two areas meet; shrinking the union
// keeps a floor made of abutting areas whole. The cut lines of all area edges split the outline
// into cells that are wholly floor or wholly gap; runs of gap cells are merged into few boxes.
struct ErodedFloor {
  glm::vec2 boundsMin{0.0f, 0.0f};
  glm::vec2 boundsMax{-1.0f, -1.0f};  // empty unless some area is wider than the agent
  std::vector<NavBox> gaps;
};

ErodedFloor ErodeFloor(const std::vector<NavFloorArea>& areas, float radius) {
  ErodedFloor floor;
  std::vector<float> xs;
  std::vector<float> zs;
  for (const NavFloorArea& area : areas) {
    if (!(area.minX < area.maxX && area.minZ < area.maxZ)) continue;  // degenerate: no floor
    xs.insert(xs.end(), {area.minX, area.maxX});
    zs.insert(zs.end(), {area.minZ, area.maxZ});
  }
  if (xs.empty()) return floor;
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
  floor.boundsMin = {xs.front() + radius, zs.front() + radius};
  floor.boundsMax = {xs.back() - radius, zs.back() - radius};

  auto isFloor = [&](std::size_t i, std::size_t j) {
    const float x = (xs[i] + xs[i + 1]) * 0.5f;
    const float z = (zs[j] + zs[j + 1]) * 0.5f;
    return std::any_of(areas.begin(), areas.end(), [&](const NavFloorArea& area) {
      return area.minX <= x && x <= area.maxX && area.minZ <= z && z <= area.maxZ;
    });
  };
  auto addGap = [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
    floor.gaps.push_back(NavBox::AxisAligned({xs[i0] - radius, zs[j0] - radius},
                                             {xs[i1] + radius, zs[j1] + radius}));
  };
  // A gap rectangle still growing row by row: cells [i0, i1) of the rows from j0 on.
  struct Growing {
    std::size_t i0 = 0;
    std::size_t i1 = 0;
    std::size_t j0 = 0;
  };
  std::vector<Growing> growing;
  const std::size_t columns = xs.size() - 1;
  const std::size_t rows = zs.size() - 1;
  for (std::size_t j = 0; j < rows; ++j) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < columns;) {
      if (isFloor(i, j)) {
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < columns && !isFloor(i, j)) ++i;
      runs.emplace_back(start, i);
    }
    std::vector<Growing> next;
    for (const Growing& gap : growing) {
      const auto same = std::find(runs.begin(), runs.end(), std::make_pair(gap.i0, gap.i1));
      if (same != runs.end()) {
        next.push_back(gap);
        runs.erase(same);
      } else {
        addGap(gap.i0, gap.i1, gap.j0, j);
      }
    }
    for (const auto& [i0, i1] : runs) next.push_back({i0, i1, j});
    growing = std::move(next);
  }
  for (const Growing& gap : growing) addGap(gap.i0, gap.i1, gap.j0, rows);
  return floor;
}

}  // namespace

NavGeometry::NavGeometry(const std::vector<NavFloorArea>& floorAreas, float agentRadius)
    : agentRadius_(HeldRadius(agentRadius)) {
  ErodedFloor floor = ErodeFloor(HeldAreas(floorAreas), agentRadius_);
  boundsMin_ = floor.boundsMin;
  boundsMax_ = floor.boundsMax;
  floorGaps_ = std::move(floor.gaps);
  UpdateFreeSpace();
  ++version_;
}

int NavGeometry::AddObstacle(const NavObstacle& obstacle) {
  const int id = nextObstacleId_++;
  const glm::vec2 half = Flat(obstacle.halfExtents) + glm::vec2(agentRadius_, agentRadius_);
  // A turn that is not a finite number has no sine; any finite one has.
  const bool isTurned = std::isfinite(obstacle.yawDegrees);
  const NavBox box =
      isTurned ? NavBox(Flat(obstacle.centre), half, NavSinCosDegrees(obstacle.yawDegrees))
               : NavBox();
  if (!isTurned || !IsHeld(box)) {
    RefuseGeometry(Describe(obstacle, agentRadius_));
    return id;
  }
  obstacles_.emplace(id, box);
  isFreeSpaceStale_ = true;
  ++version_;
  // New ids are the highest, so the new box comes after all the graph was built with.
  if (graphState_ == GraphState::Current) graphState_ = GraphState::BoxesAdded;
  return id;
}

bool NavGeometry::RemoveObstacle(int id) {
  if (obstacles_.erase(id) == 0) return false;
  isFreeSpaceStale_ = true;
  ++version_;
  // Taking away one the graph was built with changes the boxes before the added ones.
  if (id <= graphLastObstacleId_) graphState_ = GraphState::Stale;
  return true;
}

void NavGeometry::UpdateFreeSpace() const {
  std::vector<NavBox> boxes = floorGaps_;
  for (const auto& [id, box] : obstacles_) boxes.push_back(box);
  freeSpace_ = NavFreeSpace(boundsMin_, boundsMax_, std::move(boxes));
  isFreeSpaceStale_ = false;
}

const NavFreeSpace& NavGeometry::FreeSpace() const {
  if (isFreeSpaceStale_) UpdateFreeSpace();
  return freeSpace_;
}

void NavGeometry::Rebuild() {
  UpdateGraphIfStale();
}

void NavGeometry::UpdateGraphIfStale() const {
  if (graphState_ == GraphState::Current) return;
  const NavFreeSpace& freeSpace = FreeSpace();
  if (graphState_ == GraphState::BoxesAdded) {
    graph_.AddBoxes(freeSpace, graphBoxCount_);
  } else {
    graph_.Build(freeSpace);
  }
  graphState_ = GraphState::Current;
  graphBoxCount_ = freeSpace.Boxes().size();
  graphLastObstacleId_ = nextObstacleId_ - 1;
}

glm::vec2 NavGeometry::ClearPoint(glm::vec2 p) const {
  const NavFreeSpace& freeSpace = FreeSpace();
  return freeSpace.IsClear(p) ? p : freeSpace.NearestClearPoint(p);
}

std::vector<glm::vec3> NavGeometry::FindPath(glm::vec3 from, glm::vec3 to) const {
  const NavFreeSpace& freeSpace = FreeSpace();
  if (freeSpace.IsEmpty()) return {};
  const glm::vec2 start = ClearPoint(Flat(from));
  const glm::vec2 goal = ClearPoint(Flat(to));
  // The open floor's common case: no graph needed.
  if (freeSpace.IsSegmentClear(start, goal)) return {Lift(start), Lift(goal)};
  UpdateGraphIfStale();
  if (auto path = graph_.FindPath(freeSpace, start, goal)) return Lift(*path);

  // The goal lies on a part of the floor the start is not connected to: head for the point of the
  // start's own part nearest to it. A point is on that part when it sees the start or a node that
  // the start reaches (a part without nodes is convex, so seeing the start is then the whole test).
  const std::vector<glm::vec2> reached = graph_.ReachableNodes(freeSpace, start);
  auto isOnStartPart = [&](glm::vec2 q) {
    if (freeSpace.IsSegmentClear(start, q)) return true;
    return std::any_of(reached.begin(), reached.end(),
                       [&](glm::vec2 node) { return freeSpace.IsSegmentClear(node, q); });
  };
  const glm::vec2 nearest =
      freeSpace.NearestClearPointWhere(Flat(to), isOnStartPart).value_or(start);
  if (auto path = graph_.FindPath(freeSpace, start, nearest)) return Lift(*path);
  return {Lift(start), Lift(start)};
}

// A point on the surface, edges included, is given back as it is: a position saved against a wall
// must come back where it was, not a rounding's width or the skin away from it.
glm::vec3 NavGeometry::NearestPoint(glm::vec3 p) const {
  const NavFreeSpace& freeSpace = FreeSpace();
  const glm::vec2 flat = Flat(p);
  return Lift(freeSpace.IsWalkable(flat) ? flat : freeSpace.NearestClearPoint(flat));
}

bool NavGeometry::IsWalkable(glm::vec3 p) const {
  return FreeSpace().IsWalkable(Flat(p));
}

bool NavGeometry::IsStraightWalkable(glm::vec3 a, glm::vec3 b) const {
  return FreeSpace().IsSegmentClear(Flat(a), Flat(b));
}

glm::vec3 NavGeometry::MoveAlong(glm::vec3 from, glm::vec3 offset) const {
  return Lift(FreeSpace().Slide(Flat(from), Flat(offset)));
}

}  // namespace sushi
