#include "content/kinds/staff.h"

#include <fmt/format.h>

#include "content/kinds/logistics.h"
#include "content/level/world_bounds.h"
#include "content/looks/staff_models.h"
#include "content/looks/station_models.h"
#include "core/save_instance.h"
#include "interaction/put.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_agent.h"
#include "staff/helper.h"
#include "staff/helper_unit.h"

namespace sushi {

namespace {

constexpr const char* kHelperKind = "helper";
// The helper's walk on the navigation surface: it turns and starts briskly, and counts as arrived
// this close to a stack's spot.
constexpr float kHelperTurnSpeed = 360.0f;
constexpr float kHelperAcceleration = 8.0f;
constexpr float kHelperRadius = 0.3f;
constexpr float kHelperArrival = 0.2f;

// "helper": a member of staff who carries products from its source stacks to its target stacks,
// walking round the stations like the player and docking its hands at them as the player does.
// It fetches from the first source whose products a target has room for, and only as many as
// the targets can hold; it brings them to the first target with room. When nothing is to carry
// it waits where it stands. A stack whose spot it cannot reach it serves from the edge of the
// docking area, or not at all when that is out of reach too. Placed: it starts at its position
// facing its heading (y is ignored). A payment field that builds it puts it to work once bought.
//   saveId    whole, at least 0, unique in the layout; required: what it carries is kept under it
//             across a dive
//   sources   names of stack entries with "take"; required, at least one: where it fetches
//   targets   names of stack entries that receive from the hands (no "take", "backpack" or
//             "interactive"); required, at least one: where it brings the products
//   capacity  whole, 1 to kMaxHelperCapacity; default 4: products carried on one trip
//   speed     world units per second, above 0, at most kMaxSpeed; default 2.5: its walk
//   color     colour of its shirt and headband; default "#338c80"
const LayoutFields<HelperValues> kHelperFields = {
    LayoutSaveId<HelperValues>("saveId", &HelperValues::saveId).Required(),
    LayoutRefs<HelperValues>("sources", &HelperValues::sources, {"stack"}).Required(),
    LayoutRefs<HelperValues>("targets", &HelperValues::targets, {"stack"}).Required(),
    field::Int<HelperValues>("capacity", &HelperValues::capacity, Between(1, kMaxHelperCapacity)),
    field::Float<HelperValues>("speed", &HelperValues::speed, PositiveSpeed()),
    field::Color<HelperValues>("color", &HelperValues::color),
};

// Why a stack cannot be a source or a target of a helper; empty when it can.
std::string SourceFault(const StackValues& stack) {
  if (!stack.take) return "does not hand out products (it has no \"take\")";
  if (stack.interactive) return "is served only by a zone (\"interactive\")";
  return "";
}
std::string TargetFault(const StackValues& stack) {
  if (stack.take) return "hands out products (\"take\") instead of receiving them";
  if (stack.backpack) return "fills from the fish hold (\"backpack\"), not from the hands";
  if (stack.interactive) return "is served only by a zone (\"interactive\")";
  return "";
}

void CheckStacks(JsonReader& reader, const Layout& layout, const LayoutEntry& entry,
                 const char* key, const std::vector<std::string>& names,
                 std::string (*fault)(const StackValues&)) {
  if (names.empty()) {
    reader.Problem(JsonReader::Join(entry.path, key), "expected at least one stack name");
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const LayoutEntry* stack = layout.Find(names[i]);
    if (stack == nullptr || stack->kind == nullptr || stack->kind->name != "stack") continue;
    const std::string why = fault(stack->Values<StackValues>());
    if (why.empty()) continue;
    reader.Problem(JsonReader::Join(entry.path, JsonReader::Index(key, i)),
                   fmt::format("\"{}\" {}", names[i].substr(0, JsonReader::kMaxQuoted), why));
  }
}

void CheckHelperStacks(JsonReader& reader, const Layout& layout, const LayoutEntry& entry) {
  const HelperValues& values = entry.Values<HelperValues>();
  CheckStacks(reader, layout, entry, "sources", values.sources, SourceFault);
  CheckStacks(reader, layout, entry, "targets", values.targets, TargetFault);
}

void BuildHelper(const LayoutBuild& build, const LayoutEntry& entry, const HelperValues& values) {
  GameObject& root = build.engine.CreateObject(entry.name);
  root.transform().setPosition({entry.position.x, 0.0f, entry.position.z});
  root.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  NavAgent& agent = root.AddComponent<NavAgent>();
  agent.angularSpeed = kHelperTurnSpeed;
  agent.acceleration = kHelperAcceleration;
  agent.radius = kHelperRadius;
  agent.stoppingDistance = kHelperArrival;
  Animator& animator = root.AddComponent<Animator>(staff_models::HelperController());
  GameObject& pivot = build.engine.CreateObject("Pivot", &root);
  GameObject& hands = staff_models::BuildHelper(pivot, values.color);
  TrayStack& pile = hands.AddComponent<TrayStack>();
  pile.tray = &station_models::Tray();
  pile.pivot = Handle<GameObject>(hands);

  HelperUnit& unit = root.AddComponent<HelperUnit>();
  Carrier& carrier = root.AddComponent<Carrier>();
  carrier.unit = Handle<Unit>(unit);
  carrier.trayStack = Handle<TrayStack>(pile);
  carrier.traced = false;
  unit.pivot = Handle<GameObject>(pivot);
  unit.animator = Handle<Animator>(animator);
  unit.carrier = Handle<Carrier>(carrier);
  Put& put = root.AddComponent<Put>();
  put.unit = Handle<Unit>(unit);
  SaveInstance& id = root.AddComponent<SaveInstance>();
  id.id = values.saveId;

  Helper& helper = root.AddComponent<Helper>();
  static_cast<HelperSettings&>(helper) = values;
  helper.agent = Handle<NavAgent>(agent);
  helper.unit = Handle<Unit>(unit);
  helper.carrier = Handle<Carrier>(carrier);
  helper.put = Handle<Put>(put);
  helper.animator = Handle<Animator>(animator);
  helper.saveInstance = Handle<SaveInstance>(id);
}

std::vector<Handle<Stack>> StacksNamed(const LayoutBuild& build,
                                       const std::vector<std::string>& names) {
  std::vector<Handle<Stack>> stacks;
  for (const std::string& name : names) {
    for (GameObject* root : build.RootsOf(name)) {
      if (Stack* stack = root->GetComponent<Stack>()) stacks.emplace_back(*stack);
    }
  }
  return stacks;
}

void LinkHelper(const LayoutBuild& build, const LayoutEntry& entry) {
  const HelperValues& values = entry.Values<HelperValues>();
  for (GameObject* root : build.RootsOf(entry.name)) {
    Helper* helper = root->GetComponent<Helper>();
    if (helper == nullptr) continue;
    helper->sources = StacksNamed(build, values.sources);
    helper->targets = StacksNamed(build, values.targets);
  }
}

}  // namespace

LayoutKind HelperKind() {
  LayoutKind helper = MakeLayoutKind<HelperValues>(kHelperKind, kHelperFields, BuildHelper);
  helper.AlsoResolve(CheckHelperStacks);
  helper.link = LinkHelper;
  return helper;
}

}  // namespace sushi
