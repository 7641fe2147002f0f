#include "content/kinds/logistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/kinds/station_placement.h"
#include "content/level/level_kinds.h"
#include "content/level/world_bounds.h"
#include "content/looks/station_models.h"
#include "core/save_instance.h"
#include "logistics/trash.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

constexpr float kBinHeight = 0.85f;
constexpr glm::vec2 kBinFootprint{0.66f, 0.66f};
constexpr glm::vec2 kCrateFootprint{0.86f, 0.66f};
// How far behind the worktop's back edge the chef stands.
constexpr float kChefBehind = 0.45f;
constexpr float kChefDepth = 0.3f;
const glm::vec4 kStackMark{1.0f, 1.0f, 1.0f, 0.35f};
// The stack's icon lies just above its floor mark, this share of the mark's size.
constexpr float kIconLift = 0.03f;
constexpr float kIconShare = 0.6f;

// A pair of whole numbers from 1 to 1000: a layer's places, columns times rows, stay countable.
void ReadStackAxes(JsonReader& reader, const Json& value, const std::string& at,
                   StackValues& stack) {
  if (!value.is_array() || value.size() != 2) {
    reader.Problem(at, "expected [columns, rows]");
    return;
  }
  constexpr int kMost = 1000;
  const auto columns = reader.IntValue(value[0], JsonReader::Index(at, 0), Between(1, kMost));
  const auto rows = reader.IntValue(value[1], JsonReader::Index(at, 1), Between(1, kMost));
  if (columns && rows) stack.axes = {*columns, *rows};
}

// "stack": a pile of products at a station (a fish drop-off, a table's input or output). Placed:
// its position is the spot where the player stands to use it, its heading turns the station;
// standing in its docking area docks the player's hands to it, even while walking.
//   type         a product kind's name: the kind taken from the hands or the hold; default none
//                (any carried product); required with "backpack"
//   saveId       whole, at least 0, unique in the layout; required: its contents survive a dive
//                under it
//   limit        whole, at least 0; default 6: the most products it holds
//   backpack     true or false; default false: fills from the fish hold, one fish every 0.25 s
//   take         true or false; default false: hands its products to the player, one a frame,
//                instead of receiving them
//   interactive  true or false; default false: docking does nothing, only a zone naming it puts
//   pile         [x, y, z] world units along the station's axes; default [0, 0, 0]: where the
//                products pile up, from the spot
//   reach        [x, z] world units, each above 0; default [1, 1]: the docking area
//   crate        true or false; default false: a crate under the pile
//   offset       [x, y, z]; default [0.2, 0.2, 0.2]: added to every place of the pile
//   rotation     [x, y, z] Euler degrees; default [0, 0, 0]: of every product on the pile
//   perOffset    [x, y, z]; default [0, 0, 0]: extra gap per column, layer and row
//   scale        [x, y, z], each above 0; default [0.15, 0.15, 0.15]: one place of the pile
//   axes         [columns, rows], whole, each 1 to 1000; default [1, 1]: places in one layer
// The defaults of limit, backpack, take, interactive and the pile's grid are the stack's own
// (StackSettings).
const LayoutFields<StackValues> kStackFields = {
    field::String("type", &StackValues::type),
    LayoutSaveId("saveId", &StackValues::saveId).Required(),
    field::Int<StackValues>("limit", &StackValues::limit, AtLeast(0)),
    field::Bool<StackValues>("backpack", &StackValues::backpack),
    field::Bool<StackValues>("take", &StackValues::take),
    field::Bool<StackValues>("interactive", &StackValues::interactive),
    field::Vec("pile", &StackValues::pile, WorldCoordinate()),
    field::Vec("reach", &StackValues::reach, WorldSize()),
    field::Bool("crate", &StackValues::crate),
    field::Vec<StackValues, 3>("offset", &StackValues::offset, WorldCoordinate()),
    field::Vec<StackValues, 3>("rotation", &StackValues::rotation, Degrees()),
    field::Vec<StackValues, 3>("perOffset", &StackValues::perOffset, WorldCoordinate()),
    field::Vec<StackValues, 3>("scale", &StackValues::scale, WorldSize()),
    field::Custom<StackValues>("axes", ReadStackAxes).Shows([](const StackValues& stack) {
      return stack.axes;
    }),
};

void ResolveStackType(JsonReader& reader, const LevelKinds& kinds, LayoutEntry& entry) {
  StackValues& stack = std::any_cast<StackValues&>(entry.values);
  if (!stack.type.empty()) {
    stack.product = kinds.FindProduct(stack.type);
    if (stack.product == nullptr) {
      reader.Problem(JsonReader::Join(entry.path, "type"),
                     fmt::format("no product kind named \"{}\"",
                                 stack.type.substr(0, JsonReader::kMaxQuoted)));
    }
  } else if (stack.backpack) {
    reader.Problem(JsonReader::Join(entry.path, "type"),
                   "missing: a backpack stack takes fish of one product kind");
  }
}

bool HasCrate(const StackValues& values) {
  return values.crate && values.pile.y > 0.0f;
}

// The crate reaches up to the pile point and stands under it.
glm::vec3 CrateSize(const StackValues& values) {
  return {kCrateFootprint.x, values.pile.y, kCrateFootprint.y};
}

std::vector<NavObstacle> StackFootprints(const LayoutEntry& entry) {
  const StackValues& values = entry.Values<StackValues>();
  if (!HasCrate(values)) return {};
  return {
      LayoutFootprint(entry, {values.pile.x, values.pile.y / 2, values.pile.z}, CrateSize(values))};
}

void BuildStack(const LayoutBuild& build, const LayoutEntry& entry, const StackValues& values) {
  GameObject& root = PlacedRoot(build, entry);
  GameObject& pile = build.engine.CreateObject("Pile", &root);
  pile.transform().setLocalPosition(values.pile);
  if (HasCrate(values)) {
    GameObject& crate = build.engine.CreateObject("Crate", &root);
    crate.transform().setLocalPosition({values.pile.x, 0.0f, values.pile.z});
    station_models::BuildCrate(crate, values.pile.y);
    AddFootprint(crate, {0.0f, values.pile.y / 2, 0.0f}, CrateSize(values));
  }
  GameObject& mark = build.engine.CreateObject("Mark", &root);
  station_models::BuildFloorMark(mark, values.reach * 0.8f, kStackMark, false);

  Stack& stack = root.AddComponent<Stack>();
  static_cast<StackSettings&>(stack) = values;
  stack.type = values.product;
  stack.pivot = Handle<GameObject>(pile);
  if (values.product != nullptr) {
    // The product's icon lies on the floor mark, so that the player sees what the stack is for.
    GameObject& label = build.engine.CreateObject("Icon", &root);
    label.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    label.transform().setLocalPosition({0.0f, kIconLift, 0.0f});
    // Upright for the camera, whichever way the station faces.
    label.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    GameObject& picture = build.engine.CreateObject("Icon Image", &label);
    picture.AddComponent<UiRect>().setSizeDelta(
        glm::vec2(std::min(values.reach.x, values.reach.y)) * kIconShare);
    stack.productIcon = Handle<UiImage>(picture.AddComponent<UiImage>());
  }
  SaveInstance& id = root.AddComponent<SaveInstance>();
  id.id = values.saveId;
  stack.saveInstance = Handle<SaveInstance>(id);
  root.AddComponent<TriggerVolume>(
      TriggerVolume::Box{{0.0f, kStationVolumeHeight / 2, 0.0f},
                         {values.reach.x, kStationVolumeHeight, values.reach.y}});
}

// "table": a sushi table. Placed: its position is the middle of the worktop on the floor, its
// heading the way the chef behind it faces, toward the player. While its input has products and
// its output has room, the chef prepares one every `cooldown` seconds and the product's
// conversion lands on the output.
//   input        the name of a stack entry; required: where the products come from
//   output       the name of another stack entry; required: where the conversions go
//   cooldown     seconds, 0 to kMaxSeconds; default 1: to prepare one product
//   pointOffset  [x, y, z] world units, world axes; default [0, 0, 0]: where the flights to the
//                output start, from the table's position
//   size         [x, y, z] world units, each above 0; default [2.4, 0.9, 0.9]: the worktop's
//                width, height and depth
// The defaults of cooldown and pointOffset are the table's own (SushiTableSettings).
const LayoutFields<TableValues> kTableFields = {
    LayoutRef("input", &TableValues::input, {"stack"}).Required(),
    LayoutRef("output", &TableValues::output, {"stack"}).Required(),
    field::Float<TableValues>("cooldown", &TableValues::cooldown, Seconds()),
    field::Vec<TableValues, 3>("pointOffset", &TableValues::pointOffset, WorldCoordinate()),
    field::Vec("size", &TableValues::size, WorldSize()),
};

void CheckTableStacks(JsonReader& reader, const Layout&, const LayoutEntry& entry) {
  const TableValues& table = entry.Values<TableValues>();
  if (!table.input.empty() && table.input == table.output) {
    reader.Problem(JsonReader::Join(entry.path, "output"),
                   "must name another stack than \"input\": the table would eat its own sushi");
  }
}

// The worktop and the chef's place behind it, from the table's position along its axes: the player
// walks around both.
glm::vec3 TableCentre(const TableValues& values) {
  return {0.0f, values.size.y / 2, -(kChefBehind + kChefDepth) / 2};
}
glm::vec3 TableSize(const TableValues& values) {
  return {values.size.x, values.size.y, values.size.z + kChefBehind + kChefDepth};
}

std::vector<NavObstacle> TableFootprints(const LayoutEntry& entry) {
  const TableValues& values = entry.Values<TableValues>();
  return {LayoutFootprint(entry, TableCentre(values), TableSize(values))};
}

void BuildTable(const LayoutBuild& build, const LayoutEntry& entry, const TableValues& values) {
  GameObject& root = PlacedRoot(build, entry);
  station_models::BuildTable(root, values.size);
  AddFootprint(root, TableCentre(values), TableSize(values));
  GameObject& chefSpot = build.engine.CreateObject("Chef Spot", &root);
  chefSpot.transform().setLocalPosition({0.0f, 0.0f, -(values.size.z / 2 + kChefBehind)});
  Animator& chef = station_models::BuildChef(chefSpot);
  GameObject& preparation = build.engine.CreateObject("Preparation", &root);
  preparation.transform().setLocalPosition({0.0f, values.size.y, 0.0f});
  preparation.transform().setLocalScale(glm::vec3(0.0f));
  station_models::BuildPreparation(preparation);

  SushiTable& table = root.AddComponent<SushiTable>();
  static_cast<SushiTableSettings&>(table) = values;
  table.cheff = Handle<Animator>(chef);
  table.preparationObject = Handle<GameObject>(preparation);
}

void LinkTable(const LayoutBuild& build, const LayoutEntry& entry) {
  const TableValues& values = entry.Values<TableValues>();
  SushiTable* table = FindStation<SushiTable>(build.engine, entry.name);
  if (table == nullptr) return;
  if (Stack* input = FindStation<Stack>(build.engine, values.input)) {
    table->input = Handle<Stack>(input);
  }
  if (Stack* output = FindStation<Stack>(build.engine, values.output)) {
    table->output = Handle<Stack>(output);
  }
}

// "trash": a bin that thrown products fly into. Placed: its position is the middle of its foot,
// the player walks around it. It does nothing by itself: a zone naming it in `trash` throws the
// player's products away. No values of its own.
const Fields<TrashValues> kTrashFields = {};

glm::vec3 BinSize() {
  return {kBinFootprint.x, kBinHeight, kBinFootprint.y};
}

void BuildTrash(const LayoutBuild& build, const LayoutEntry& entry, const TrashValues&) {
  // The root is the bin's mouth, where the products fly to.
  GameObject& root = PlacedRoot(build, entry, kBinHeight);
  station_models::BuildBin(root, kBinHeight);
  AddFootprint(root, {0.0f, -kBinHeight / 2, 0.0f}, BinSize());
  root.AddComponent<Trash>();
}

std::vector<NavObstacle> TrashFootprints(const LayoutEntry& entry) {
  return {LayoutFootprint(entry, {0.0f, kBinHeight / 2, 0.0f}, BinSize())};
}

}  // namespace

LayoutKind StackKind() {
  LayoutKind stack = MakeLayoutKind<StackValues>("stack", kStackFields, BuildStack);
  stack.resolveLevel = ResolveStackType;
  stack.footprints = StackFootprints;
  return stack;
}

LayoutKind TableKind() {
  LayoutKind table = MakeLayoutKind<TableValues>("table", kTableFields, BuildTable);
  table.AlsoResolve(CheckTableStacks);
  table.link = LinkTable;
  table.footprints = TableFootprints;
  return table;
}

LayoutKind TrashKind() {
  LayoutKind trash = MakeLayoutKind<TrashValues>("trash", kTrashFields, BuildTrash);
  trash.footprints = TrashFootprints;
  return trash;
}

}  // namespace sushi
