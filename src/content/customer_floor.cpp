#include "content/customer_floor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/kinds/ground.h"
#include "content/kinds/logistics.h"
#include "content/kinds/restaurant.h"
#include "content/level_data.h"
#include "platform/nav/nav_box.h"

namespace sushi {

namespace {

constexpr const char* kFloorCounterKind = "counter";

std::string Point(glm::vec3 p) {
  return fmt::format("[{:g}, {:g}, {:g}]", p.x, p.y, p.z);
}

std::string Quoted(const LayoutEntry& entry) {
  return fmt::format("\"{}\" ({})", entry.name.substr(0, JsonReader::kMaxQuoted), entry.path);
}

// One scene's floors and the footprints on them, as the customers walk it: a customer stands where
// a square of its radius around it lies on the floors and clear of every footprint, as on the
// navigation surface (which grows each footprint and shrinks the floors face by face).
class SceneFloor {
 public:
  SceneFloor(const Layout& layout, const std::string& scene, float radius)
      : floors_(FloorAreas(layout, scene)), radius_(radius) {
    for (const LayoutEntry& entry : layout.entries) {
      if (entry.scene != scene || !entry.kind->footprints) continue;
      for (const NavObstacle& footprint : entry.kind->footprints(entry)) {
        const NavBox box({footprint.centre.x, footprint.centre.z},
                         {footprint.halfExtents.x, footprint.halfExtents.z},
                         NavSinCosDegrees(footprint.yawDegrees));
        footprints_.push_back({box, box.Grown(radius_), &entry});
      }
    }
  }

  // What keeps a customer from standing at `p`; none when one can. An eat point (`isSeat` false)
  // stands over the table: it needs no room around it, and its own counter's footprint counts not.
  std::optional<std::string> Problem(glm::vec3 p, const LayoutEntry* own, bool isSeat) const {
    const glm::vec2 at{p.x, p.z};
    if (!IsCovered(at, at)) return std::string("is on no floor of its scene");
    for (const Footprint& footprint : footprints_) {
      if (footprint.entry != own && footprint.box.Contains(at)) {
        return "is inside " + Quoted(*footprint.entry);
      }
    }
    if (!isSeat) return std::nullopt;
    for (const Footprint& footprint : footprints_) {
      if (footprint.grown.Contains(at)) {
        return fmt::format("is closer to {} than the customers' radius ({:g}): no customer fits",
                           Quoted(*footprint.entry), radius_);
      }
    }
    if (!IsCovered(at - glm::vec2(radius_), at + glm::vec2(radius_))) {
      return fmt::format(
          "is closer to the floor's edge than the customers' radius ({:g}): no customer fits",
          radius_);
    }
    return std::nullopt;
  }

  // Whether a customer walks straight from `a` to `b`, both of which it can stand at.
  bool IsClearLine(glm::vec3 a, glm::vec3 b) const {
    const glm::vec2 from{a.x, a.z};
    const glm::vec2 to{b.x, b.z};
    for (const Footprint& footprint : footprints_) {
      if (footprint.grown.ClipSegment(from, to - from).hits) return false;
    }
    return IsCovered(glm::min(from, to) - glm::vec2(radius_),
                     glm::max(from, to) + glm::vec2(radius_));
  }

 private:
  struct Footprint {
    NavBox box;
    NavBox grown;
    const LayoutEntry* entry = nullptr;
  };

  static bool Inside(const NavFloorArea& area, glm::vec2 p) {
    return p.x >= area.minX && p.x <= area.maxX && p.y >= area.minZ && p.y <= area.maxZ;
  }

  // Whether the floors together cover the rectangle from `min` to `max` (x, z): the floors' edges
  // cut it into cells, and each cell's middle must lie on a floor.
  bool IsCovered(glm::vec2 min, glm::vec2 max) const {
    std::vector<float> xs = {min.x, max.x};
    std::vector<float> zs = {min.y, max.y};
    for (const NavFloorArea& area : floors_) {
      for (const float x : {area.minX, area.maxX}) {
        if (x > min.x && x < max.x) xs.push_back(x);
      }
      for (const float z : {area.minZ, area.maxZ}) {
        if (z > min.y && z < max.y) zs.push_back(z);
      }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    // Both lists hold the rectangle's own edges, so each has a cell at least.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const float x = xs[i] + (xs[i + 1] - xs[i]) * 0.5f;
      for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
        const float z = zs[k] + (zs[k + 1] - zs[k]) * 0.5f;
        bool covered = false;
        for (const NavFloorArea& area : floors_) covered = covered || Inside(area, {x, z});
        if (!covered) return false;
      }
    }
    return true;
  }

  std::vector<NavFloorArea> floors_;
  float radius_ = 0.0f;
  std::vector<Footprint> footprints_;
};

// The point the counter's stack piles its products on, where the served products stand from.
std::optional<glm::vec3> PilePoint(const Layout& layout, const CounterValues& counter) {
  const LayoutEntry* stack = layout.Find(counter.stack);
  if (stack == nullptr || stack->kind->name != "stack") return std::nullopt;
  return stack->WorldPoint(stack->Values<StackValues>().pile);
}

void CheckSeats(JsonReader& reader, const Layout& layout, const LayoutEntry& counter,
                const SceneFloor& floor) {
  const CounterValues& values = counter.Values<CounterValues>();
  const std::optional<glm::vec3> pile = PilePoint(layout, values);
  for (std::size_t i = 0; i < values.places.size(); ++i) {
    const ServiceSettings::Place& seat = values.places[i];
    const std::string at = JsonReader::Join(counter.path, JsonReader::Index("seats", i));
    const glm::vec3 place = counter.position + seat.position;
    if (auto problem = floor.Problem(place, nullptr, true)) {
      reader.Problem(at + ".offset", fmt::format("the seat at {} {}", Point(place), *problem));
    }
    if (!pile) continue;
    const glm::vec3 food = *pile + seat.eatOffset;
    if (auto problem = floor.Problem(food, &counter, false)) {
      reader.Problem(at + ".eat",
                     fmt::format("the served product at {} {}", Point(food), *problem));
    }
  }
}

// Customers come from the spawn line and go back to it: every point of it must be walkable.
void CheckSpawnLine(JsonReader& reader, const CustomerSettings& customers,
                    const SceneFloor& floor) {
  const glm::vec3 middle{0.0f, 0.0f, customers.offset};
  const glm::vec3 left{-customers.width * 0.5f, 0.0f, customers.offset};
  const glm::vec3 right{customers.width * 0.5f, 0.0f, customers.offset};
  if (auto problem = floor.Problem(middle, nullptr, true)) {
    reader.Problem("$.customers.offset",
                   fmt::format("the customers' spawn line at {} {}", Point(middle), *problem));
    return;
  }
  for (const glm::vec3 end : {left, right}) {
    if (auto problem = floor.Problem(end, nullptr, true)) {
      reader.Problem(
          "$.customers.width",
          fmt::format("the customers' spawn line ends at {}, which {}", Point(end), *problem));
      return;
    }
  }
  if (!floor.IsClearLine(left, right)) {
    reader.Problem("$.customers.width",
                   fmt::format("the customers' spawn line from {} to {} is cut by a footprint or a "
                               "gap in the floor",
                               Point(left), Point(right)));
  }
}

}  // namespace

void CheckCustomerFloor(JsonReader& reader, const LevelData& level) {
  const float radius = level.customers.radius;
  for (const std::string& scene : LayoutScenes()) {
    const auto counters = level.layout.InScene(scene, kFloorCounterKind);
    if (counters.empty()) continue;
    const SceneFloor floor(level.layout, scene, radius);
    for (const LayoutEntry* counter : counters) CheckSeats(reader, level.layout, *counter, floor);
    if (scene == "land") CheckSpawnLine(reader, level.customers, floor);
  }
}

}  // namespace sushi
