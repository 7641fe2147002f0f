/*
 * Reads the level data's underwater section into WaterSettings and registers the scenery and
 * tentacle prefabs it describes. ReadWater copies the caller's settings into a WaterRecord, and
 * the field tables fill that record, looking up fish kinds as they go. Checks and prefabs that
 * need several keys wait until the whole record is read; then the settings move back to the
 * caller. The fish kinds must already be in LevelKinds by then, since names are resolved during
 * the read. WaterWarnings runs on the finished settings and finds dive levels with no fish to
 * catch.
 */
#include "content/level/water_section.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/level/kind_templates.h"
#include "content/level/level_kinds.h"
#include "content/level/model.h"
#include "content/level/world_bounds.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

// The whole field is built in the frame the scene appears: more than this would stall it.
constexpr int kMaxFish = 1000;
// Bounds each of the two corralNumber values by itself, as kMaxFish does for fishNumber.
constexpr int kMaxScenery = 2000;
constexpr int kMaxTentacles = 16;
// The most dive levels an array of one value per level may give: levels 0 to the highest
// `diveMax` (levels past a level's own `diveMax` are never reached).
constexpr std::size_t kMaxDiveLevels = kMaxDiveMax + 1;

// [at progress 0, at progress 1], two whole numbers from 0 to `most`.
std::optional<glm::ivec2> ReadCount(JsonReader& reader, const Json& value, const std::string& at,
                                    int most) {
  const auto n = reader.FloatsValue(value, at, 2, AnyNumber());
  if (!n) return std::nullopt;
  for (float each : *n) {
    // The range test comes first in effect for the casts below: a float within 0 to `most`
    // converts to int without overflow, and comparing with its floor refuses fractions. With
    // `most` at 1000, [300, 1000] passes and [300, 2.5] is reported.
    if (each < 0.0f || each > static_cast<float>(most) || each != std::floor(each)) {
      reader.Problem(at, fmt::format("expected two whole numbers from 0 to {} (the field is "
                                     "built in one frame)",
                                     most));
      return std::nullopt;
    }
  }
  return glm::ivec2(static_cast<int>((*n)[0]), static_cast<int>((*n)[1]));
}

// One entry per dive level the dive card reaches, 0 to diveMax - 1 (the card stops one below
// the catcher's diveMax): fewer leaves a reachable level without its value. More are never
// reached, which the level's warnings name.
bool CheckPerLevel(JsonReader& reader, const Json& value, const std::string& at, int diveMax,
                   const char* what) {
  if (!value.is_array()) {
    reader.Problem(at, fmt::format("expected an array of {}, one per dive level", what));
    return false;
  }
  if (!reader.WithinLimit(value, at, kMaxDiveLevels, what)) return false;
  // The size is also the first level left without a value, as levels count from 0. With diveMax 5
  // the card reaches levels 0 to 4, so an array of 4 is refused and the message names level 4. The
  // limit above keeps the cast to int in range.
  if (static_cast<int>(value.size()) < diveMax) {
    reader.Problem(at, fmt::format("expected {} {}, one per dive level the dive card reaches (0 "
                                   "to {}, one below the catcher's diveMax of {}); dive level {} "
                                   "has none",
                                   diveMax, what, diveMax - 1, diveMax, value.size()));
    return false;
  }
  return true;
}

// The record as the file gives it; the templates are made once it is read.
struct WaterRecord {
  WaterSettings settings;
  // Not owned. It is null in the record UnderwaterPage makes, so only the functions that read JSON
  // may use it.
  LevelKinds* kinds = nullptr;
  int diveMax = 0;
  // Kept beside the settings because they hold the finished prefab, which ReadWater makes from
  // this pose. ReadWater fills this struct by position, so the order of the members matters.
  TentaclePose tentacle;
};

void ReadField(JsonReader& reader, const Json& value, const std::string& at, glm::vec3& into) {
  const auto n = reader.FloatsValue(value, at, 3, WorldCoordinate());
  if (!n) return;
  // A floor height of 0 is allowed, but a width or length of 0 is not: [60, -20, 80] passes and
  // [0, -20, 80] is reported. On a problem `into` keeps its earlier value as a whole.
  if ((*n)[0] <= 0.0f || (*n)[2] <= 0.0f || (*n)[1] > 0.0f) {
    reader.Problem(at,
                   "expected [width, floor height, length]: width and length above 0, the "
                   "floor at or below the water's plane (0)");
    return;
  }
  into = {(*n)[0], (*n)[1], (*n)[2]};
}

// Resolves each dive level's fish names to the kinds' own objects. Groups are appended and their
// index is taken as the dive level, so the list has to be empty when the read starts.
void ReadFishGroups(JsonReader& reader, const Json& value, const std::string& at,
                    WaterRecord& water) {
  const int diveMax = water.diveMax;
  if (!CheckPerLevel(reader, value, at, diveMax, "fish groups")) return;
  for (std::size_t level = 0; level < value.size(); ++level) {
    const std::string path = JsonReader::Index(at, level);
    const Json& group = value[level];
    if (!group.is_array() || group.empty()) {
      reader.Problem(path, "expected an array of at least one fish kind name");
      continue;
    }
    if (!reader.WithinLimit(group, path, kMaxFishNames, "fish kind names")) continue;
    std::vector<const FishObject*> kinds;
    for (std::size_t i = 0; i < group.size(); ++i) {
      const Json& name = group[i];
      // The type is tested first because get<std::string>() throws on a JSON value that is not a
      // string; a number is thus reported like an unknown name.
      const FishObject* fish =
          name.is_string() ? water.kinds->FindFish(name.get<std::string>()) : nullptr;
      if (fish == nullptr) {
        reader.Problem(JsonReader::Index(path, i),
                       fmt::format("no fish kind named {}", JsonReader::Quote(name)));
      } else {
        kinds.push_back(fish);
      }
    }
    // Unknown names are left out but the group is still added, even if empty, so the groups after
    // it keep their dive level.
    water.settings.fishGroups.push_back(std::move(kinds));
  }
}

struct SceneryRecord {
  Model model;
};
const Fields<SceneryRecord> kSceneryFields = {
    ModelField("model", &SceneryRecord::model).Required(),
};

void ReadScenery(JsonReader& reader, const Json& value, const std::string& at, WaterRecord& water) {
  if (!value.is_object() || value.empty()) {
    reader.Problem(at, "expected an object of at least one scenery kind, by name");
    return;
  }
  for (const auto& [name, json] : value.items()) {
    const std::string path = JsonReader::Join(at, name);
    SceneryRecord record;
    reader.Read(json, path, kSceneryFields, record);
    // The Required() mark covers a missing model, and this covers one that is present but has no
    // parts. The contains() test must come before the lookup, since operator[] on a const JSON
    // object may not be used with an absent key.
    if (json.is_object() && json.contains("model") && json["model"].is_array() &&
        json["model"].empty()) {
      reader.Problem(path + ".model", "expected an array of model parts");
    }
    // Registers the prefab in the level's kinds at once, also for an entry with a reported
    // problem, whereas the settings reach the caller only at the end of ReadWater.
    water.settings.scenery.push_back(AddSceneryPrefab(*water.kinds, name, std::move(record.model)));
  }
}

void ReadTentaclesNumber(JsonReader& reader, const Json& value, const std::string& at,
                         WaterRecord& water) {
  const int diveMax = water.diveMax;
  if (!CheckPerLevel(reader, value, at, diveMax, "tentacle counts")) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto n = reader.IntValue(value[i], JsonReader::Index(at, i), Between(1, kMaxTentacles));
    // A refused count is stored as 1 so that later counts stay at the index of their dive level.
    water.settings.tentaclesNumber.push_back(n.value_or(1));
  }
}

const Fields<WaterSettings> kFisherFields = {
    field::Float("cooldown", &WaterSettings::cooldown, Seconds()),
    field::Float("distance", &WaterSettings::distance, WorldLength()),
};

// The shape values sit one level down in `look`, so they are read by small functions instead of a
// plain member field. Each range is written twice, once for reading and once for the format page,
// and the two must be changed together. A value that is refused leaves the default in place.
const Fields<TentaclePose> kTentacleFields = {
    field::Vec("position", &TentaclePose::position, WorldCoordinate()),
    field::Vec("rotation", &TentaclePose::rotation),
    field::Custom<TentaclePose>(
        "segments",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto n = r.IntValue(v, at, Between(2, 32))) t.look.segments = *n;
        })
        .Shows([](const TentaclePose& t) { return t.look.segments; }, Between(2, 32)),
    field::Custom<TentaclePose>(
        "baseRadius",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto n = r.FloatValue(v, at, WorldSize())) t.look.baseRadius = *n;
        })
        .Shows([](const TentaclePose& t) { return t.look.baseRadius; }, WorldSize()),
    field::Custom<TentaclePose>(
        "tipRadius",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto n = r.FloatValue(v, at, WorldSize())) t.look.tipRadius = *n;
        })
        .Shows([](const TentaclePose& t) { return t.look.tipRadius; }, WorldSize()),
    field::Custom<TentaclePose>(
        "bend",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          // May be negative, unlike the radii: WorldCoordinate is the same check that admits a
          // floor below the water's plane.
          if (auto n = r.FloatValue(v, at, WorldCoordinate())) t.look.bend = *n;
        })
        .Shows([](const TentaclePose& t) { return t.look.bend; }, WorldCoordinate()),
    field::Custom<TentaclePose>(
        "tipSize",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto n = r.FloatValue(v, at, WorldLength())) t.look.tipSize = *n;
        })
        .Shows([](const TentaclePose& t) { return t.look.tipSize; }, WorldLength()),
    field::Custom<TentaclePose>(
        "color",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto c = r.ColorValue(v, at)) t.look.color = *c;
        })
        .Shows([](const TentaclePose& t) { return ShownColor{t.look.color}; }),
    field::Custom<TentaclePose>(
        "tipColor",
        [](JsonReader& r, const Json& v, const std::string& at, TentaclePose& t) {
          if (auto c = r.ColorValue(v, at)) t.look.tipColor = *c;
        })
        .Shows([](const TentaclePose& t) { return ShownColor{t.look.tipColor}; }),
};

const Fields<WaterSettings> kWallFields = {
    field::Float("top", &WaterSettings::wallTop, WorldLength()),
    field::Float("thickness", &WaterSettings::wallThickness, WorldSize()),
    field::Color("color", &WaterSettings::wallColor),
};

const Fields<WaterSettings> kUnderwaterHintFields = {
    field::String("text", &WaterSettings::hintText).Required(),
};

// Makes a nested JSON object whose keys land directly in the shared WaterSettings, so "fisher",
// "walls" and "hint" need no structs of their own. Both functions keep a reference to `fields`
// long after this call returns, so pass a table that lives as long as the program, never a
// temporary.
template <class M>
Field<WaterRecord> Settings(const char* key, const Fields<M>& fields) {
  Field<WaterRecord> made = field::Custom<WaterRecord>(
      key, [&fields](JsonReader& r, const Json& v, const std::string& at, WaterRecord& w) {
        r.Read(v, at, fields, w.settings);
      });
  // Set by hand so that the format page lists the nested keys, with the values of the record's
  // settings as their defaults.
  made.page = [&fields](const WaterRecord& w) {
    return FieldPage{"", "", "", "", PageOf(fields, w.settings)};
  };
  return made;
}

// The three keys marked Required have no usable default: they name the level's own fish and
// scenery or depend on its dive levels. The order of the keys in the JSON does not matter to their
// readers, because diveMax and the kinds are in the record before reading starts.
const Fields<WaterRecord> kWaterFields = {
    field::Custom<WaterRecord>("fieldMin",
                               [](JsonReader& r, const Json& v, const std::string& at,
                                  WaterRecord& w) { ReadField(r, v, at, w.settings.fieldMin); })
        .Shows([](const WaterRecord& w) { return w.settings.fieldMin; }),
    field::Custom<WaterRecord>("fieldMax",
                               [](JsonReader& r, const Json& v, const std::string& at,
                                  WaterRecord& w) { ReadField(r, v, at, w.settings.fieldMax); })
        .Shows([](const WaterRecord& w) { return w.settings.fieldMax; }),
    field::Custom<WaterRecord>(
        "fishNumber",
        [](JsonReader& r, const Json& v, const std::string& at, WaterRecord& w) {
          if (auto n = ReadCount(r, v, at, kMaxFish)) w.settings.fishNumber = *n;
        })
        .Shows([](const WaterRecord& w) { return w.settings.fishNumber; }),
    field::Custom<WaterRecord>(
        "corralNumber",
        [](JsonReader& r, const Json& v, const std::string& at, WaterRecord& w) {
          if (auto n = ReadCount(r, v, at, kMaxScenery)) w.settings.corralNumber = *n;
        })
        .Shows([](const WaterRecord& w) { return w.settings.corralNumber; }),
    field::Custom<WaterRecord>("fishGroups", ReadFishGroups).Required(),
    field::Custom<WaterRecord>(
        "fishWaterShare",
        [](JsonReader& r, const Json& v, const std::string& at, WaterRecord& w) {
          if (auto n = r.FloatValue(v, at, Between(0, 1))) w.settings.fishWaterShare = *n;
        })
        .Shows([](const WaterRecord& w) { return w.settings.fishWaterShare; }, Between(0, 1)),
    field::Custom<WaterRecord>("scenery", ReadScenery).Required(),
    Settings("fisher", kFisherFields),
    field::Custom<WaterRecord>("tentaclesNumber", ReadTentaclesNumber).Required(),
    field::Custom<WaterRecord>("tentacle",
                               [](JsonReader& r, const Json& v, const std::string& at,
                                  WaterRecord& w) { r.Read(v, at, kTentacleFields, w.tentacle); })
        .Holds(kTentacleFields),
    Settings("walls", kWallFields),
    Settings("hint", kUnderwaterHintFields),
};

}  // namespace

// A default record is enough here, as the page functions look only at the settings and the
// tentacle. One that used `kinds` would meet a null pointer.
std::vector<FieldPage> UnderwaterPage() {
  return PageOf(kWaterFields, WaterRecord{});
}

void ReadWater(JsonReader& reader, const Json& value, const std::string& path, LevelKinds& kinds,
               int diveMax, WaterSettings& water) {
  // Starts from a copy of the caller's settings, so keys left out keep the values they came in
  // with.
  WaterRecord record{water, &kinds, diveMax, {}};
  reader.Read(value, path, kWaterFields, record);
  // Compared after the read because either radius may be a default or come later in the JSON.
  // Equal radii pass and give an arm of even width.
  if (record.tentacle.look.tipRadius > record.tentacle.look.baseRadius) {
    reader.Problem(JsonReader::Join(path, "tentacle") + ".tipRadius",
                   "must not be above baseRadius: the arm tapers toward its tip");
  }
  // Needs the complete pose, so it cannot move into the "tentacle" field's reader. It runs even
  // after reported problems; the caller learns of those from the reader, not from the settings.
  record.settings.tentacle = AddTentaclePrefab(kinds, record.tentacle);
  SetFishWaterShare(kinds, record.settings.fishWaterShare);
  water = std::move(record.settings);
}

// Returns one warning for each group without an unlockable kind, and an empty list when there is
// none. Kinds are compared by address, so `unlockable` must point into the same LevelKinds that
// ReadWater used; equal names in another set would not match.
std::vector<std::string> WaterWarnings(const WaterSettings& water,
                                       const std::vector<const FishObject*>& unlockable,
                                       const std::string& fileName) {
  std::vector<std::string> warnings;
  const auto& groups = water.fishGroups;
  for (std::size_t dive = 0; dive < groups.size(); ++dive) {
    // False for an empty group too. If group 2 holds two kinds and neither is in `unlockable`, the
    // warning names fishGroups[2] and dives at level 2.
    const bool canSwim = std::any_of(
        groups[dive].begin(), groups[dive].end(), [&unlockable](const FishObject* kind) {
          return std::find(unlockable.begin(), unlockable.end(), kind) != unlockable.end();
        });
    if (!canSwim) {
      // The JSON path is written out here, while ReadWater is given its path by the caller, so
      // renaming the section means changing this text as well.
      warnings.push_back(fmt::format(
          "{}: $.underwater.fishGroups[{}]: no fish kind of this group can be unlocked (neither "
          "in instance.availableFish nor unlocked by a payment field): dives at level {} find "
          "an empty sea and end at once",
          fileName, dive, dive));
    }
  }
  return warnings;
}

}  // namespace sushi
