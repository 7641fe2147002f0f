#include "content/kinds/restaurant.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/level/world_bounds.h"
#include "core/save_instance.h"
#include "economy/money_stack.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_obstacle.h"
#include "restaurant/service.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

constexpr const char* kCounterKind = "counter";
// The worktop's slab; the rest of the height is its foot.
constexpr float kTopThickness = 0.08f;
constexpr float kFootShare = 0.7f;

using Place = ServiceSettings::Place;

// The file gives a seat's heading only: the seated customer stands upright.
void ReadSeatHeading(JsonReader& reader, const Json& value, const std::string& at, Place& seat) {
  if (auto degrees = reader.FloatValue(value, at, Between(-360, 360))) {
    seat.rotation = {0.0f, *degrees, 0.0f};
  }
}

const Fields<Place> kSeatFields = {
    field::Vec("offset", &Place::position, WorldCoordinate()),
    field::Custom<Place>("heading", ReadSeatHeading),
    field::Vec("eat", &Place::eatOffset, WorldCoordinate()),
};

void ReadSeats(JsonReader& reader, const Json& value, const std::string& at,
               CounterValues& counter) {
  if (!value.is_array() || value.empty() || value.size() > static_cast<std::size_t>(kMaxSeats)) {
    reader.Problem(at, fmt::format("expected an array of 1 to {} seats", kMaxSeats));
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    Place seat;
    reader.Read(value[i], JsonReader::Index(at, i), kSeatFields, seat);
    counter.places.push_back(seat);
  }
}

// "counter": a restaurant counter where customers sit, are served from its stack and pay onto its
// money pile. Placed: its position is the middle of the table's foot (y is ignored), its heading
// turns the table; the player and the customers walk around the table. The customer flow sends
// customers to the last free seat of the first counter that has one.
//   saveId           whole, at least 0, unique in the layout; required: the customers seated when
//                    the player dives are seated again under it
//   stack            the name of a stack entry; required: the products served, one a customer
//   pile             the name of a moneyPile entry; required: where the customers pay
//   seats            array of 1 to 16 records; required: offset ([x, y, z] world units from
//                    `position`, world axes; default [0, 0, 1]), heading (degrees about y the
//                    seated customer faces, between -360 and 360; default 180), eat ([x, y, z]
//                    world units from the stack's pile point, where the served product stands;
//                    default [0, 0, 0])
//   serviceDuration  seconds a customer eats, 0 to kMaxSeconds; default 0
//   size             [x, y, z] world units of the table, each above 0 and at most kWorldExtent;
//                    default [1.6, 0.8, 0.8]
//   color            colour of the table's top (its foot is darker); default "#b88052"
const LayoutFields<CounterValues> kCounterFields = {
    LayoutSaveId("saveId", &CounterValues::saveId).Required(),
    LayoutRef("stack", &CounterValues::stack, {"stack"}).Required(),
    LayoutRef("pile", &CounterValues::pile, {"moneyPile"}).Required(),
    field::Custom<CounterValues>("seats", ReadSeats).Required().Holds(kSeatFields),
    field::Float<CounterValues>("serviceDuration", &CounterValues::serviceDuration, Seconds()),
    field::Vec("size", &CounterValues::size, WorldSize()),
    field::Color("color", &CounterValues::color),
};

GameObject& Box(GameObject& parent, const char* name, glm::vec3 centre, glm::vec3 size,
                glm::vec4 color) {
  GameObject& box = parent.engine().CreateObject(name, &parent);
  box.transform().setLocalPosition(centre);
  box.transform().setLocalScale(size);
  auto& renderer = box.AddComponent<MeshRenderer>();
  renderer.mesh = MeshRenderer::Mesh::Box;
  renderer.color = color;
  return box;
}

// The table's box, from the counter's position along its axes: the player and the customers walk
// around it.
glm::vec3 TableCentre(const CounterValues& values) {
  return {0.0f, values.size.y * 0.5f, 0.0f};
}

std::vector<NavObstacle> CounterFootprints(const LayoutEntry& entry) {
  const CounterValues& values = entry.Values<CounterValues>();
  return {LayoutFootprint(entry, TableCentre(values), values.size)};
}

void BuildCounter(const LayoutBuild& build, const LayoutEntry& entry, const CounterValues& values) {
  GameObject& root = build.engine.CreateObject(entry.name);
  root.transform().setPosition({entry.position.x, 0.0f, entry.position.z});
  root.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  const glm::vec3 size = values.size;
  const float footHeight = size.y - kTopThickness;
  const glm::vec4 dark{values.color.r * 0.7f, values.color.g * 0.7f, values.color.b * 0.7f,
                       values.color.a};
  Box(root, "Foot", {0.0f, footHeight * 0.5f, 0.0f},
      {size.x * kFootShare, footHeight, size.z * kFootShare}, dark);
  Box(root, "Top", {0.0f, size.y - kTopThickness * 0.5f, 0.0f}, {size.x, kTopThickness, size.z},
      values.color);
  NavMeshObstacle& footprint = root.AddComponent<NavMeshObstacle>();
  footprint.setCenter(TableCentre(values));
  footprint.setSize(size);

  SaveInstance& id = root.AddComponent<SaveInstance>();
  id.id = values.saveId;
  Service& service = root.AddComponent<Service>();
  static_cast<ServiceSettings&>(service) = values;
  service.saveInstance = Handle<SaveInstance>(id);
}

template <class T>
T* RootComponent(const LayoutBuild& build, const std::string& name) {
  for (GameObject* root : build.RootsOf(name)) {
    if (T* found = root->GetComponent<T>()) return found;
  }
  return nullptr;
}

void LinkCounter(const LayoutBuild& build, const LayoutEntry& entry) {
  const CounterValues& values = entry.Values<CounterValues>();
  Service* service = RootComponent<Service>(build, entry.name);
  if (service == nullptr) return;
  if (Stack* stack = RootComponent<Stack>(build, values.stack)) {
    service->stack = Handle<Stack>(stack);
  }
  if (MoneyStack* pile = RootComponent<MoneyStack>(build, values.pile)) {
    service->moneyStack = Handle<MoneyStack>(pile);
  }
}

}  // namespace

LayoutKind CounterKind() {
  LayoutKind counter = MakeLayoutKind<CounterValues>(kCounterKind, kCounterFields, BuildCounter);
  counter.link = LinkCounter;
  counter.footprints = CounterFootprints;
  return counter;
}

}  // namespace sushi
