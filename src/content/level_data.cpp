/*
 * Turns a level file's JSON text into a checked LevelData. Tables of fields pair each key with a
 * reader and its bounds; ParseLevelData runs the top table, whose order matters because later
 * sections look up kinds, dive levels or layout entries that earlier ones stored. Names are
 * resolved to pointers along the way, so the kinds must stay where they were stored. Problems
 * gather in one JsonReader instead of stopping at the first, and steps that need several sections
 * at once run after the table. The same tables also supply the format page.
 */
#include "content/level_data.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "content/customer_floor.h"
#include "content/kinds/economy.h"
#include "content/kinds/layout_kinds.h"
#include "content/level/json_reader.h"
#include "content/level/kind_templates.h"
#include "content/level/water_section.h"
#include "content/level/world_bounds.h"
#include "content/level_warnings.h"
#include "economy/money_manager.h"
#include "platform/engine.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

const std::map<std::string, Sprite::Shape> kShapes = {
    {"square", Sprite::Shape::Square}, {"circle", Sprite::Shape::Circle},
    {"fish", Sprite::Shape::Fish},     {"sushi", Sprite::Shape::Sushi},
    {"coin", Sprite::Shape::Coin},     {"star", Sprite::Shape::Star},
    {"arrow", Sprite::Shape::Arrow},
};

// The icon's name is not a key here: ReadProducts and ReadFish set it from the kind's own name.
const Fields<Sprite> kIconFields = {
    field::Choice("shape", &Sprite::shape, kShapes).Required(),
    field::Color("color", &Sprite::color).Required(),
};

// A kind's visual: at least one part.
void ReadKindModel(JsonReader& reader, const Json& value, const std::string& at, Model& model) {
  model = ReadModelValue(reader, value, at);
  // An empty array would give a kind with nothing to draw, so it is reported here, separately from
  // the reading of the parts.
  if (value.is_array() && value.empty()) reader.Problem(at, "expected an array of model parts");
}

// A product kind as the file gives it; its conversion is a name until every kind is known.
struct ProductRecord {
  Sprite icon;
  int cost = 0;
  Model model;
  std::string convert;
};

const Fields<ProductRecord> kProductFields = {
    field::Record("icon", &ProductRecord::icon, kIconFields).Required(),
    field::Custom<ProductRecord>("model",
                                 [](JsonReader& r, const Json& v, const std::string& at,
                                    ProductRecord& p) { ReadKindModel(r, v, at, p.model); })
        .Required(),
    field::Int("cost", &ProductRecord::cost, Between(0, MoneyManager::kMaxMoney)).Required(),
    field::String("convert", &ProductRecord::convert),
};

// Starts from the values a kind gets when its optional keys are absent. The product stays a name
// until ReadFish looks it up among the stored products.
struct FishRecord {
  Sprite icon;
  Model model;
  std::string product;
  float wanderRadius = 3.0f;
  glm::vec2 wanderDuration{2.0f, 5.0f};
  FishSwim swim;
};

// Stores the pair only when both numbers pass, so a bad value leaves the record's default of 2 to
// 5 seconds in place.
void ReadWanderDuration(JsonReader& reader, const Json& value, const std::string& at,
                        FishRecord& fish) {
  const auto n = reader.FloatsValue(value, at, 2, Seconds());
  if (!n) return;
  // The bounds given above hold for each number alone; the order of the two has to be checked
  // here. [5, 2] is reported, while [2, 2] passes and gives a fixed duration.
  if ((*n)[0] < 0.0f || (*n)[1] < (*n)[0]) {
    reader.Problem(at, "expected [min, max] with 0 <= min <= max");
    return;
  }
  fish.wanderDuration = {(*n)[0], (*n)[1]};
}

const Fields<FishRecord> kFishFields = {
    field::Record("icon", &FishRecord::icon, kIconFields).Required(),
    field::Custom<FishRecord>("model", [](JsonReader& r, const Json& v, const std::string& at,
                                          FishRecord& f) { ReadKindModel(r, v, at, f.model); })
        .Required(),
    field::String("product", &FishRecord::product).Required(),
    field::Float("wanderRadius", &FishRecord::wanderRadius, WorldLength()),
    field::Custom<FishRecord>("wanderDuration", ReadWanderDuration).Shows([](const FishRecord& f) {
      return f.wanderDuration;
    }),
    field::Custom<FishRecord>(
        "speed",
        [](JsonReader& r, const Json& v, const std::string& at, FishRecord& f) {
          // The value sits inside the nested swim settings, so a small reader stores it rather
          // than a pointer to a member of the record. When the number is rejected, the default
          // stays.
          if (auto n = r.FloatValue(v, at, Speed())) f.swim.speed = *n;
        })
        .Shows([](const FishRecord& f) { return f.swim.speed; }, Speed()),
    field::Custom<FishRecord>(
        "radius",
        [](JsonReader& r, const Json& v, const std::string& at, FishRecord& f) {
          // Unlike the wander radius, which may be 0, this one must be above 0.
          if (auto n = r.FloatValue(v, at, WorldSize())) f.swim.radius = *n;
        })
        .Shows([](const FishRecord& f) { return f.swim.radius; }, WorldSize()),
};

const Fields<CameraRigSettings> kCameraRigFields = {
    field::Vec("spotOffset", &CameraRigSettings::spotOffset, WorldCoordinate()),
    field::Vec("spotEulerAngles", &CameraRigSettings::spotEulerAngles),
    field::Float("blendSeconds", &CameraRigSettings::blendSeconds, Seconds()),
};

// The hold's capacity is worked out in float, which holds every whole number up to here exactly.
constexpr int kMaxCapacity = 1000000;

// Keeps the old capacity unless both numbers are accepted. The upper limit is tested here, on each
// of them: 1000000 passes and 1000001 is reported.
void ReadCapacity(JsonReader& reader, const Json& value, const std::string& at, Catcher& catcher) {
  const auto pair = reader.WholePairValue(value, at);
  if (!pair) return;
  if (pair->x > kMaxCapacity || pair->y > kMaxCapacity) {
    reader.Problem(
        at, fmt::format("expected two whole numbers of at least 0 and at most {}", kMaxCapacity));
    return;
  }
  catcher._capacity = *pair;
}

// A maximum of 0 leaves the progress undefined: every maximum must be at least 1.
const Fields<Catcher> kCatcherFields = {
    field::Vec("speed", &Catcher::_speed, Speed()).Required(),
    field::Custom<Catcher>("capacity", ReadCapacity).Required(),
    field::Custom<Catcher>("speedMax",
                           [](JsonReader& r, const Json& v, const std::string& at, Catcher& c) {
                             if (auto n = r.IntValue(v, at, AtLeast(1))) c.upgrades.speedMax = *n;
                           })
        .Required(),
    field::Custom<Catcher>("capacityMax",
                           [](JsonReader& r, const Json& v, const std::string& at, Catcher& c) {
                             if (auto n = r.IntValue(v, at, AtLeast(1))) {
                               c.upgrades.capacityMax = *n;
                             }
                           })
        .Required(),
    field::Custom<Catcher>("diveMax",
                           [](JsonReader& r, const Json& v, const std::string& at, Catcher& c) {
                             // This maximum also decides how many dive levels the "underwater"
                             // section is read for, so its upper limit bounds that section too.
                             if (auto n = r.IntValue(v, at, Between(1, kMaxDiveMax))) {
                               c.upgrades.diveMax = *n;
                             }
                           })
        .Required(),
};

// The instance's fish are named; the fish kinds are read before the instance.
struct InstanceRecord {
  // A working copy for the field table: it carries the settings together with the kinds needed to
  // turn fish names into pointers. The kinds are borrowed and must outlive the reading.
  InstanceSettings settings;
  const LevelKinds* kinds = nullptr;
};

void ReadAvailableFish(JsonReader& reader, const Json& value, const std::string& at,
                       InstanceRecord& instance) {
  if (!value.is_array()) {
    reader.Problem(at, "expected an array of fish kind names");
    return;
  }
  // Checked before the loop, so that an overlong list gives one problem instead of a lookup, and
  // perhaps a problem, for each entry.
  if (!reader.WithinLimit(value, at, kMaxFishNames, "fish kind names")) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& name = value[i];
    // An entry that is not a string becomes null as well, so it shares the report for unknown
    // names. The loop then goes on, and every bad entry is reported under its own index.
    const FishObject* fish =
        name.is_string() ? instance.kinds->FindFish(name.get<std::string>()) : nullptr;
    if (fish == nullptr) {
      reader.Problem(JsonReader::Index(at, i),
                     fmt::format("no fish kind named {}", JsonReader::Quote(name)));
    } else {
      // Repeated names are not filtered: a kind listed twice is stored twice.
      instance.settings.availableFish.push_back(fish);
    }
  }
}

const Fields<InstanceRecord> kInstanceFields = {
    field::Custom<InstanceRecord>(
        "transitionDuration",
        [](JsonReader& r, const Json& v, const std::string& at, InstanceRecord& i) {
          if (auto n = r.FloatValue(v, at, Seconds())) {
            i.settings.transitionDuration = *n;
          }
        })
        .Shows([](const InstanceRecord& i) { return i.settings.transitionDuration; }, Seconds()),
    field::Custom<InstanceRecord>(
        "catcher", [](JsonReader& r, const Json& v, const std::string& at,
                      InstanceRecord& i) { r.Read(v, at, kCatcherFields, i.settings.catcher); })
        .Required()
        .Holds(kCatcherFields),
    field::Custom<InstanceRecord>("availableFish", ReadAvailableFish)
        .Shows([](const InstanceRecord& i) { return i.settings.availableFish; }),
};

// The model moves into the prefab's build function, which keeps it for as long as the prefab
// exists; the parts are built on a root object only when that function is called.
const Prefab* AddModelPrefab(LevelKinds& kinds, const std::string& name, Model model) {
  return kinds.AddPrefab(
      Prefab{name, [model = std::move(model)](GameObject& root) { BuildModel(root, model); }});
}

// Reads each kind of a section keyed by kind name with its field table, and hands over the kinds
// that are objects with their name and path.
template <class Record, class Take>
void ReadKinds(JsonReader& reader, const Json& section, const std::string& at,
               const Fields<Record>& fields, Take take) {
  if (!section.is_object()) {
    reader.Problem(at, "expected an object");
    return;
  }
  // nlohmann::json keeps object keys sorted, so kinds are handed over in order of their names, not
  // in the order of the file.
  for (const auto& [name, json] : section.items()) {
    const std::string path = JsonReader::Join(at, name);
    // A fresh record for each kind, so that a key missing from one kind falls back to its default
    // and not to the previous kind's value.
    Record record;
    reader.Read(json, path, fields, record);
    // A kind with faulty fields is still handed over, so that other places naming it find it and
    // do not add misleading "no kind named" problems. The whole parse fails anyway because the
    // reader has recorded the fault.
    if (json.is_object()) take(name, path, record);
  }
}

// Products come in two passes: every kind first, then the conversions that point between them.
void ReadProducts(JsonReader& reader, const Json& products, const std::string& at,
                  LevelData& level) {
  // Only an empty object is reported here; a value that is no object gets its problem from
  // ReadKinds, which avoids two reports for one fault.
  if (products.is_object() && products.empty()) {
    reader.Problem(at, "at least one product kind is needed");
  }
  // Holds pointers to products already stored while more are being added, so the products'
  // container must not move its elements as it grows.
  std::vector<std::pair<ProductObject*, std::string>> conversions;
  ReadKinds(reader, products, at, kProductFields,
            [&](const std::string& name, const std::string&, ProductRecord& record) {
              ProductObject product;
              product.name = name;
              product.icon = record.icon;
              product.icon.name = name;
              product.cost = record.cost;
              product.prefab = AddModelPrefab(level.kinds, name, std::move(record.model));
              level.kinds.products.push_back(product);
              if (!record.convert.empty())
                conversions.emplace_back(&level.kinds.products.back(), record.convert);
            });
  // By now every product is stored, so a kind may convert into one that comes later in the
  // section. An unknown target leaves the pointer null, which also ends the chain walked below.
  for (const auto& [product, target] : conversions) {
    product->convert = level.kinds.FindProduct(target);
    if (product->convert == nullptr) {
      reader.Problem(
          JsonReader::Join(at, product->name) + ".convert",
          fmt::format("no product kind named \"{}\"", target.substr(0, JsonReader::kMaxQuoted)));
    }
  }
  // A conversion chain must end: a cycle would have sushi tables convert forever.
  for (const ProductObject& product : level.kinds.products) {
    // Each product's chain is walked with its own set. With A to B and B to A, the walk from A
    // sees A, B and then A again, and the insert fails. The walk from B fails likewise, so both
    // are reported, as is a C that converts into A. Without the break the walk would never end.
    std::set<const ProductObject*> seen;
    for (const ProductObject* p = &product; p != nullptr; p = p->convert) {
      if (!seen.insert(p).second) {
        reader.Problem(JsonReader::Join(at, product.name) + ".convert",
                       "the conversions form a cycle");
        break;
      }
    }
  }
}

// Needs the products stored first, since each fish keeps a pointer to the product it gives.
void ReadFish(JsonReader& reader, const Json& fish, const std::string& at, LevelData& level) {
  ReadKinds(reader, fish, at, kFishFields,
            [&](const std::string& name, const std::string& path, FishRecord& record) {
              FishObject kind;
              kind.name = name;
              kind.icon = record.icon;
              kind.icon.name = name;
              kind.wanderRadius = record.wanderRadius;
              kind.wanderDuration = record.wanderDuration;
              // An absent name is not looked up, as that would add a second problem for the same
              // key.
              if (!record.product.empty()) {
                kind.product = level.kinds.FindProduct(record.product);
                if (kind.product == nullptr) {
                  reader.Problem(path + ".product",
                                 fmt::format("no product kind named \"{}\"",
                                             record.product.substr(0, JsonReader::kMaxQuoted)));
                }
              }
              level.kinds.fish.push_back(kind);
              // The look is keyed by the address of the stored kind, not of the local one, which
              // is gone after this call. This is why the kind is pushed before its prefab is made.
              const FishObject& stored = level.kinds.fish.back();
              level.kinds.fishModels[&stored] =
                  AddFishPrefab(level.kinds, stored, std::move(record.model), record.swim);
            });
}

// The level file's sections, in the order they are read: kinds before what names them.
const Fields<LevelData> kLevelFields = {
    field::Custom<LevelData>("products", ReadProducts).Required().Holds(kProductFields),
    field::Custom<LevelData>("fish", ReadFish).Required().Holds(kFishFields),
    field::Custom<LevelData>(
        "instance",
        [](JsonReader& r, const Json& v, const std::string& at, LevelData& level) {
          // Begins with the level's current settings, so keys the file omits keep their defaults.
          // The result is copied back after the read, even if some fields had problems.
          InstanceRecord record{level.instance, &level.kinds};
          r.Read(v, at, kInstanceFields, record);
          level.instance = record.settings;
        })
        .Required()
        .Holds(kInstanceFields),
    // "player" is read by the player's own reader, below.
    field::Custom<LevelData>("player", nullptr).HoldsPage(PlayerPage),
    field::Record("camera", &LevelData::camera, CameraFields()),
    field::Record("fishCounter", &LevelData::fishCounter, FishCounterFields()),
    field::Record("cameraRig", &LevelData::cameraRig, kCameraRigFields),
    // After the fish kinds and the instance: it names kinds and counts the dive levels.
    field::Custom<LevelData>(
        "underwater",
        [](JsonReader& r, const Json& v, const std::string& at, LevelData& level) {
          // Takes the dive maximum that the "instance" section has just stored; read earlier, it
          // would see only the catcher's default.
          ReadWater(r, v, at, level.kinds, level.instance.catcher.upgrades.diveMax, level.water);
        })
        .Required()
        .HoldsPage(UnderwaterPage),
    field::Record("money", &LevelData::money, MoneyFields()),
    field::Record("customers", &LevelData::customers, CustomerFields()),
    field::Custom<LevelData>(
        "layout",
        [](JsonReader& r, const Json& v, const std::string& at, LevelData& level) {
          ReadLayout(r, v, at, GameLayoutKinds(), level.layout);
          // A second pass over the finished entries, for the kinds of entry that need the level's
          // product or fish kinds. The hook is optional, hence the test.
          for (LayoutEntry& entry : level.layout.entries) {
            if (entry.kind->resolveLevel) entry.kind->resolveLevel(r, level.kinds, entry);
          }
        })
        .Required(),
    // After the instance: requirements are checked against the catcher's maxima.
    field::Custom<LevelData>(
        "upgrades",
        [](JsonReader& r, const Json& v, const std::string& at, LevelData& level) {
          ReadUpgrades(r, v, at, level.instance.catcher.upgrades, level.upgrades);
        })
        .HoldsPage(UpgradesPage),
    // After the layout: steps and hints name its entries.
    field::Custom<LevelData>(
        "tutorial", [](JsonReader& r, const Json& v, const std::string& at,
                       LevelData& level) { ReadTutorial(r, v, at, level.layout, level.tutorial); })
        .HoldsPage(TutorialPage),
    field::Custom<LevelData>("sounds", [](JsonReader& r, const Json& v, const std::string& at,
                                          LevelData& level) { ReadSounds(r, v, at, level.sounds); })
        .Holds(SoundFields()),
    field::Record("effects", &LevelData::effects, EffectFields()),
};

}  // namespace

// A default-constructed level is passed along with the table, so the values on the page come from
// the same initialisers that the parser starts from.
std::vector<FieldPage> LevelFilePage() {
  return PageOf(kLevelFields, LevelData{});
}

std::vector<const FishObject*> LevelData::UnlockableFish() const {
  std::vector<const FishObject*> unlockable = instance.availableFish;
  // Payment fields are looked for in the "land" scene only, and one whose fish name matches no
  // kind adds nothing. A kind that is both available from the start and sold by a field appears
  // twice, so callers should test for membership and not count.
  for (const LayoutEntry* entry : layout.InScene("land", "paymentField")) {
    if (const FishObject* kind = kinds.FindFish(entry->Values<PaymentFieldValues>().fish)) {
      unlockable.push_back(kind);
    }
  }
  return unlockable;
}

// On failure the level holds whatever was read before and after the problems, so it must not be
// played with when this returns false.
bool ParseLevelData(const std::string& text, const std::string& name, LevelData& level,
                    std::string& error) {
  // Drops everything from an earlier parse, including kinds; pointers into the old level's kinds
  // are invalid from here on.
  level = LevelData{};
  JsonReader reader(name);
  Json root;
  if (reader.Parse(text, root)) {
    reader.Read(root, "$", kLevelFields, level);
    // The player's reader takes the whole root and not just its section, so it needs the root to
    // be an object.
    if (root.is_object()) ReadPlayerData(reader, root, level.player);
    // The order counts: this comes before the linking, which is given the bundle prefab from the
    // money settings. The customer checks follow the player's reading because they use the player
    // agent's radius.
    MakeMoneyTemplates(level.money, level.kinds.prefabs);
    LinkMoneyEntries(reader, level.kinds, level.money.bundlePrefab, level.layout);
    CheckCustomers(reader, level.customers, level.player.agent.radius);
    CheckCustomerFloor(reader, level);
    MakeCustomerTemplate(level.customers, level.kinds.prefabs);
  }
  if (!reader.HasProblems()) {
    // Warnings are worked out only for a level without problems, where the pointers they follow
    // have been resolved. This line assigns the list and the next call appends to it, so swapping
    // them would lose the appended lines.
    level.warnings = WaterWarnings(level.water, level.UnlockableFish(), name);
    AddLevelWarnings(level, name);
  }
  error = reader.Report();
  return !reader.HasProblems();
}

// The path doubles as the name that problems and warnings put at the start of their lines.
bool LoadLevelData(const std::string& path, LevelData& level, std::string& error) {
  return LoadJsonFile(
      path, "level data",
      [&](const std::string& text, std::string& e) { return ParseLevelData(text, path, level, e); },
      error);
}

std::string DefaultLevelPath(const char* argv0) {
  std::error_code ignored;
  // On Linux this link leads to the running program wherever it was started from. If it can't be
  // resolved, the result is empty and argv0 is tried, relative to the working directory. An
  // executable at /opt/game/sushi gives /opt/game/assets/level.json; with neither source, the path
  // is the relative assets/level.json.
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ignored);
  if (exe.empty() && argv0 != nullptr) exe = std::filesystem::absolute(argv0, ignored);
  return (exe.parent_path() / "assets" / "level.json").string();
}

}  // namespace sushi
