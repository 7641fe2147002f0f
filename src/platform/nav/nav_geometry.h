#pragma once

// The navigation surface of a scene: where agents of one radius can stand and walk, on the y = 0
// plane.
//
// Representation, and why:
// - The walkable set is kept as exact geometry, not rasterised: the floor's outline (the union of
//   the floor areas, shrunk by the agent radius) minus oriented boxes. The boxes are the obstacles'
//   footprints grown by the radius (each face pushed out by it, so corners stay square: a little
//   more room than a round agent needs) and the gaps between the floor areas, also grown by it.
//   Point tests, straight-walk tests, sliding moves and nearest points are all computed against
//   these boxes, so a move never tunnels through a thin obstacle and a joystick slide follows the
//   true edge, at any scale of floor.
// - Paths come from a visibility graph over the corners of those boxes (see NavGraph): A* on it
//   yields the shortest path directly, with a handful of nodes for a restaurant instead of tens of
//   thousands of grid cells, and no smoothing pass. An open floor (the underwater field) has no
//   nodes at all: every path there is one straight line.
// - Obstacles are added and removed by id at any time, and every query after a change sees it.
//   The boxes' free space and its grid are made again lazily, by the first query of any kind
//   after a change, so the four hundred rocks a scene adds in its first frame cost one build, not
//   four hundred. The graph is brought up to date lazily too, by the next path query after a
//   change (or by Rebuild()). Added obstacles (a purchase) are worked in: only the links they may
//   cut are tested again, and their own corners join the corners already asked about. A removal
//   rebuilds it in full. Either way the graph is the one a full build makes, node for node, so it
//   is a function of the current obstacles only, never of the order of earlier changes. A grid of
//   the boxes (NavBoxIndex) keeps each straight-walk test and each sliding move's first hit to the
//   boxes near the line, and hands the nearest-point search the boxes ring by ring outward from
//   the point; a link test asks first the few rocks that blocked the latest ones. A build lists
//   the corners only; the first time a query reaches a corner it lists the corners it may be
//   joined to, and the search tests a link only when it takes that step (a sea floor of four
//   hundred rocks built and crossed corner to corner: about 4 to 5 ms). Version() counts the
//   changes, so agents re-plan.
// - Determinism: plain float arithmetic (no library trigonometry, see nav_math.h), ordered
//   containers, and A* ties broken by node index, so native and browser builds give bit-identical
//   paths and moves. Fused multiply-add must stay off: the default x86-64 target and wasm have
//   none, but a build for a newer x86 (-march=haswell, native) needs -ffp-contract=off.
// - Points the surface makes up (a start moved out of an obstacle, a slide's stop, a path's ends)
//   keep a skin of 1 mm from every edge, so that float rounding does not put them inside an
//   obstacle. A point that is already walkable, on an edge or within the skin, is left as it is
//   by NearestPoint: a warp to a saved position puts the agent back exactly there.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/nav_free_space.h"
#include "platform/nav/nav_graph.h"

namespace sushi {

// A walkable floor rectangle, axis-aligned in x/z, world units.
struct NavFloorArea {
  float minX = 0.0f;
  float minZ = 0.0f;
  float maxX = 0.0f;
  float maxZ = 0.0f;
};

// An obstacle box; only its footprint on the floor counts (y is ignored).
struct NavObstacle {
  glm::vec3 centre{0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float yawDegrees = 0.0f;  // rotation about y; a positive turn takes +z toward +x
};

// Where agents of one radius walk: floor areas minus obstacles, with paths, nearest points and
// sliding moves. One per scene and agent radius; main thread only (queries fill a cache).
//
// It holds geometry within kMaxCoordinate of 0 only: every floor edge, the radius, and every
// corner of an obstacle grown by the radius. Past that, the sums it makes of them (extents, areas,
// the box grid's cell counts) would overflow into infinities and NaN. Geometry past it, non-finite
// numbers included, is a broken contract: a debug build stops with a message naming what was
// given; a release build writes that message to stderr and leaves the area or the obstacle out
// (a radius past it counts as 0).
class NavGeometry {
 public:
  // World units. The levels keep their world far inside this.
  static constexpr float kMaxCoordinate = 1e6f;

  NavGeometry(const std::vector<NavFloorArea>& floorAreas, float agentRadius);

  float AgentRadius() const { return agentRadius_; }

  // Returns the id to remove it by. Ids are never reused. An obstacle past kMaxCoordinate is left
  // out: its id is on no surface.
  int AddObstacle(const NavObstacle& obstacle);
  // False (and nothing changes) for an id that is not on the surface.
  bool RemoveObstacle(int id);
  // Goes up by one on every obstacle change; agents compare it to re-plan their paths.
  std::uint32_t Version() const { return version_; }

  // Brings the path graph up to date now rather than on the next FindPath (for example on scene
  // activation).
  void Rebuild();

  // The path from `from` to `to`, first point to last, on y = 0. A start off the surface is moved
  // to its nearest walkable point; the end is `to` when it can be reached, else the nearest point
  // to it that can be reached from the start (outside the floor, inside an obstacle, or on a part
  // of the floor not connected to the start). Empty only when nothing at all is walkable.
  std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;

  // The nearest walkable point to p: p itself, on y = 0, when it is walkable (touching an edge
  // counts), else the nearest point with 1 mm to spare.
  glm::vec3 NearestPoint(glm::vec3 p) const;
  bool IsWalkable(glm::vec3 p) const;
  // Whether an agent can walk in a straight line from a to b.
  bool IsStraightWalkable(glm::vec3 a, glm::vec3 b) const;
  // `from` moved by `offset` (x/z; y is ignored), kept on the surface: it stops at an edge and
  // slides along it, and never passes through an obstacle, however long the offset.
  glm::vec3 MoveAlong(glm::vec3 from, glm::vec3 offset) const;

 private:
  void UpdateFreeSpace() const;
  // The free space for the current boxes, made again first when an obstacle changed since.
  const NavFreeSpace& FreeSpace() const;
  void UpdateGraphIfStale() const;
  glm::vec2 ClearPoint(glm::vec2 p) const;

  float agentRadius_ = 0.0f;
  glm::vec2 boundsMin_{0.0f, 0.0f};
  glm::vec2 boundsMax_{0.0f, 0.0f};
  std::vector<NavBox> floorGaps_;    // grown by the radius
  std::map<int, NavBox> obstacles_;  // grown by the radius, in id order
  int nextObstacleId_ = 1;
  std::uint32_t version_ = 0;
  // Made lazily: a scene that adds hundreds of obstacles in one frame builds it once.
  mutable NavFreeSpace freeSpace_;
  mutable bool isFreeSpaceStale_ = false;
  mutable NavGraph graph_;
  // How the graph stands to the boxes: built for them; built for the first `graphBoxCount_` of
  // them (the obstacles up to id `graphLastObstacleId_`), with obstacles added since, which come
  // last in id order; or stale, after one it was built with was removed.
  enum class GraphState { Current, BoxesAdded, Stale };
  mutable GraphState graphState_ = GraphState::Stale;
  mutable std::size_t graphBoxCount_ = 0;
  mutable int graphLastObstacleId_ = 0;
};

}  // namespace sushi
