#include "content/kinds/ground.h"

#include <nlohmann/json.hpp>

#include "content/level/world_bounds.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_obstacle.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

constexpr float kSlabThickness = 0.2f;

void ReadArea(JsonReader& reader, const Json& value, const std::string& at, FloorValues& floor) {
  const auto n = reader.FloatsValue(value, at, 4, WorldCoordinate());
  if (!n) return;
  const NavFloorArea area{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
  if (!(area.minX < area.maxX && area.minZ < area.maxZ)) {
    reader.Problem(at, "expected minX < maxX and minZ < maxZ");
    return;
  }
  floor.area = area;
}

// "floor": a rectangle the player walks on, drawn as a slab whose top is at height 0. All floors
// of a scene make one walkable surface; a scene needs at least one. Not placed: no position or
// heading.
//   area   [minX, minZ, maxX, maxZ], world units; required; min < max on both axes, each
//          within the world (kWorldExtent)
//   color  "#rrggbb" or "#rrggbbaa"; default "#ffffff"
const Fields<FloorValues> kFloorFields = {
    field::Custom<FloorValues>("area", ReadArea).Required(),
    field::Color("color", &FloorValues::color),
};

void BuildFloor(const LayoutBuild& build, const LayoutEntry& /*entry*/, const FloorValues& floor) {
  const NavFloorArea& area = floor.area;
  GameObject& slab = build.engine.CreateObject("Slab", &build.ground);
  slab.transform().setLocalPosition(
      {(area.minX + area.maxX) * 0.5f, -kSlabThickness * 0.5f, (area.minZ + area.maxZ) * 0.5f});
  slab.transform().setLocalScale({area.maxX - area.minX, kSlabThickness, area.maxZ - area.minZ});
  auto& renderer = slab.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = floor.color;
}

// "obstacle": a box standing on the floor that the player walks around. Placed: its position's x
// and z are the centre of its footprint (y is ignored: it stands at floor level), its heading
// turns it about y. At most 500 per scene.
//   size   [x, y, z], world units; default [1, 1, 1]; each above 0, at most kWorldExtent
//   color  "#rrggbb" or "#rrggbbaa"; default "#ffffff"
const Fields<ObstacleValues> kObstacleFields = {
    field::Vec("size", &ObstacleValues::size, WorldSize()),
    field::Color("color", &ObstacleValues::color),
};

void BuildObstacle(const LayoutBuild& build, const LayoutEntry& entry,
                   const ObstacleValues& values) {
  GameObject& obstacle = build.engine.CreateObject(kObstacleName);
  obstacle.transform().setPosition({entry.position.x, 0.0f, entry.position.z});
  obstacle.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  GameObject& body = build.engine.CreateObject("Body", &obstacle);
  body.transform().setLocalPosition({0.0f, values.size.y * 0.5f, 0.0f});
  body.transform().setLocalScale(values.size);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = values.color;
  NavMeshObstacle& footprint = obstacle.AddComponent<NavMeshObstacle>();
  footprint.setCenter({0.0f, values.size.y * 0.5f, 0.0f});
  footprint.setSize(values.size);
}

std::vector<NavObstacle> ObstacleFootprints(const LayoutEntry& entry) {
  const glm::vec3 size = entry.Values<ObstacleValues>().size;
  return {LayoutFootprint(entry, {0.0f, size.y * 0.5f, 0.0f}, size)};
}

// "spawn": where the scene's player starts, at its position facing its heading. At most one per
// scene; without one the player starts at [0, 0, 0] facing +z. No values of its own: the player
// itself comes from the "player" section.
const Fields<SpawnValues> kSpawnFields = {};

}  // namespace

LayoutKind FloorKind() {
  LayoutKind floor = MakeLayoutKind<FloorValues>("floor", kFloorFields, BuildFloor);
  floor.placed = false;
  floor.minPerScene = 1;
  return floor;
}

LayoutKind ObstacleKind() {
  LayoutKind obstacle = MakeLayoutKind<ObstacleValues>("obstacle", kObstacleFields, BuildObstacle);
  obstacle.maxPerScene = kMaxObstaclesPerScene;
  obstacle.footprints = ObstacleFootprints;
  obstacle.tooMany = "the game could not build its walkable surface in time";
  return obstacle;
}

LayoutKind SpawnKind() {
  LayoutKind spawn = MakeLayoutKind<SpawnValues>("spawn", kSpawnFields, nullptr);
  spawn.maxPerScene = 1;
  spawn.tooMany = "the player starts at one place";
  return spawn;
}

SpawnPoint FindSpawn(const Layout& layout, const std::string& scene) {
  const auto spawns = layout.InScene(scene, "spawn");
  if (spawns.empty()) return {};
  return {spawns.front()->position, spawns.front()->heading};
}

std::vector<NavFloorArea> FloorAreas(const Layout& layout, const std::string& scene) {
  std::vector<NavFloorArea> areas;
  for (const LayoutEntry* floor : layout.InScene(scene, "floor")) {
    areas.push_back(floor->Values<FloorValues>().area);
  }
  return areas;
}

}  // namespace sushi
