#include "content/customer_floor.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/layout_kinds.h"
#include "content/level_data.h"
#include "content/restaurant_kinds.h"
#include "content/station_kinds.h"
#include "platform/nav/nav_box.h"

namespace sushi {

namespace {

constexpr const char* kCounterKind = "counter";

std::string Point(glm::vec3 p) {
  return fmt::format("[{:g}, {:g}, {:g}]", p.x, p.y, p.z);
}

std::string Quoted(const LayoutEntry& entry) {
  return fmt::format("\"{}\" ({})", entry.name.substr(0, JsonReader::kMaxQuoted), entry.path);
}

// One scene's floors and the footprints on them, as the customers walk it.
class SceneFloor {
 public:
  SceneFloor(const Layout& layout, const std::string& scene, float radius)
      : floors_(FloorAreas(layout, scene)), radius_(radius), walkable_(floors_, radius) {
    for (const LayoutEntry& entry : layout.entries) {
      if (entry.scene != scene || !entry.kind->footprints) continue;
      for (const NavObstacle& footprint : entry.kind->footprints(entry)) {
        const NavBox box({footprint.centre.x, footprint.centre.z},
                         {footprint.halfExtents.x, footprint.halfExtents.z},
                         NavSinCosDegrees(footprint.yawDegrees));
        footprints_.push_back({box, &entry});
        walkable_.AddObstacle(footprint);
      }
    }
  }

  // What keeps a customer from standing at `p`; none when one can. An eat point (`isSeat` false)
  // stands over the table: it needs no room around it, and its own counter's footprint counts not.
  std::optional<std::string> Problem(glm::vec3 p, const LayoutEntry* own, bool isSeat) const {
    if (!IsOverAFloor(p)) return std::string("is on no floor of its scene");
    for (const Footprint& footprint : footprints_) {
      if (footprint.entry != own && footprint.box.Contains({p.x, p.z})) {
        return "is inside " + Quoted(*footprint.entry);
      }
    }
    if (!isSeat) return std::nullopt;
    for (const Footprint& footprint : footprints_) {
      if (footprint.box.Grown(radius_).Contains({p.x, p.z})) {
        return fmt::format("is closer to {} than the customers' radius ({:g}): no customer fits",
                           Quoted(*footprint.entry), radius_);
      }
    }
    if (!walkable_.IsWalkable(p)) {
      return fmt::format(
          "is closer to the floor's edge than the customers' radius ({:g}): no customer fits",
          radius_);
    }
    return std::nullopt;
  }

  bool IsClearLine(glm::vec3 a, glm::vec3 b) const { return walkable_.IsStraightWalkable(a, b); }

 private:
  struct Footprint {
    NavBox box;
    const LayoutEntry* entry = nullptr;
  };

  bool IsOverAFloor(glm::vec3 p) const {
    for (const NavFloorArea& area : floors_) {
      if (p.x >= area.minX && p.x <= area.maxX && p.z >= area.minZ && p.z <= area.maxZ) {
        return true;
      }
    }
    return false;
  }

  std::vector<NavFloorArea> floors_;
  float radius_ = 0.0f;
  NavGeometry walkable_;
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
  for (std::size_t i = 0; i < values.seats.size(); ++i) {
    const SeatValues& seat = values.seats[i];
    const std::string at = JsonReader::Join(counter.path, JsonReader::Index("seats", i));
    const glm::vec3 place = counter.position + seat.offset;
    if (auto problem = floor.Problem(place, nullptr, true)) {
      reader.Problem(at + ".offset", fmt::format("the seat at {} {}", Point(place), *problem));
    }
    if (!pile) continue;
    const glm::vec3 food = *pile + seat.eat;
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
  const float radius = level.customers.figure.radius;
  for (const std::string& scene : LayoutScenes()) {
    const auto counters = level.layout.InScene(scene, kCounterKind);
    if (counters.empty()) continue;
    const SceneFloor floor(level.layout, scene, radius);
    for (const LayoutEntry* counter : counters) CheckSeats(reader, level.layout, *counter, floor);
    if (scene == "land") CheckSpawnLine(reader, level.customers, floor);
  }
}

}  // namespace sushi
