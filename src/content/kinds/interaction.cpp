#include "content/kinds/interaction.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/kinds/station_placement.h"
#include "content/level/world_bounds.h"
#include "content/looks/station_models.h"
#include "core/return_struct.h"
#include "logistics/stack.h"
#include "logistics/trash.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

void ReadEvent(JsonReader& reader, const Json& value, const std::string& at, ZoneValues& zone) {
  const auto tag = reader.StringValue(value, at);
  if (!tag) return;
  if (!tag->empty() && *tag != kDiveEvent) {
    reader.Problem(at, fmt::format("\"{}\" is not an event the player knows; expected \"{}\"",
                                   tag->substr(0, JsonReader::kMaxQuoted), kDiveEvent));
    return;
  }
  zone.eventTag = *tag;
}

// The water point is the only part of the zone's dive record the level gives.
void ReadWater(JsonReader& reader, const Json& value, const std::string& at, ZoneValues& zone) {
  const auto n = reader.FloatsValue(value, at, 3, WorldCoordinate());
  if (n) zone.returnStruct = ReturnStruct({(*n)[0], (*n)[1], (*n)[2]}, glm::vec3(0.0f));
}

// "zone": an interaction zone, a spot where the player does something by standing still. Placed:
// the player slides onto its position and turns to its heading; a bar fills over the player's
// head for `duration` seconds and the zone fires: it sends its event, throws one carried product
// into its trash and puts one into its stack, whichever it has.
//   duration  seconds, 0 to kMaxSeconds; default 1: from taking the zone to firing
//   loop      true or false; default false: after firing, start over instead of letting go
//   bar       true or false; default true: show the progress bar
//   trash     the name of a trash entry; default none: each firing throws the newest carried
//             product away (the zone starts only with something carried)
//   stack     the name of a stack entry; default none: each firing puts one product into it
//   event     "dive" or ""; default "": "dive" starts a dive (with empty hands only)
//   water     [x, y, z] world units along the zone's right, up and forward axes; default
//             [0, 0, 0]: where the player comes back up after a dive, from the zone
//   radius    at least 0; default 1: how much the floor mark pulses while idle
//   speed     radians per second; default 0.5: how fast it pulses
//   size      [x, z] world units, each above 0; default [1.5, 1.5]: the area that takes the
//             player, and its floor mark
//   color     colour; default "#ffffff8c": of the floor mark
// The defaults of duration, loop, bar, event, water, radius and speed are the zone's own
// (InteractiveSettings).
const LayoutFields<ZoneValues> kZoneFields = {
    field::Float<ZoneValues>("duration", &ZoneValues::duration, Seconds()),
    field::Bool<ZoneValues>("loop", &ZoneValues::loop),
    field::Bool<ZoneValues>("bar", &ZoneValues::bar),
    LayoutRef("trash", &ZoneValues::trash, {"trash"}),
    LayoutRef("stack", &ZoneValues::stack, {"stack"}),
    field::Custom<ZoneValues>("event", ReadEvent),
    field::Custom<ZoneValues>("water", ReadWater),
    field::Float<ZoneValues>("radius", &ZoneValues::radius, WorldLength())
        .Unit("share of the mark's size"),
    field::Float<ZoneValues>("speed", &ZoneValues::speed).Unit("radians per second"),
    field::Vec("size", &ZoneValues::size, WorldSize()),
    field::Color("color", &ZoneValues::color),
};

void BuildZone(const LayoutBuild& build, const LayoutEntry& entry, const ZoneValues& values) {
  GameObject& root = PlacedRoot(build, entry);
  GameObject& mark = build.engine.CreateObject("Mark", &root);
  station_models::BuildFloorMark(mark, values.size * 0.8f, values.color, true);
  root.AddComponent<TriggerVolume>(
      TriggerVolume::Box{{0.0f, kStationVolumeHeight / 2, 0.0f},
                         {values.size.x, kStationVolumeHeight, values.size.y}});
  Interactive& zone = root.AddComponent<Interactive>();
  static_cast<InteractiveSettings&>(zone) = values;
  zone.pivot = Handle<GameObject>(mark);
}

void LinkZone(const LayoutBuild& build, const LayoutEntry& entry) {
  const ZoneValues& values = entry.Values<ZoneValues>();
  Interactive* zone = FindStation<Interactive>(build.engine, entry.name);
  if (zone == nullptr) return;
  if (Trash* bin = FindStation<Trash>(build.engine, values.trash)) zone->trash = Handle<Trash>(bin);
  if (Stack* stack = FindStation<Stack>(build.engine, values.stack)) {
    zone->stack = Handle<Stack>(stack);
  }
}

}  // namespace

LayoutKind ZoneKind() {
  LayoutKind zone = MakeLayoutKind<ZoneValues>("zone", kZoneFields, BuildZone);
  zone.link = LinkZone;
  return zone;
}

}  // namespace sushi
