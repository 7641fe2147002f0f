#include "content/kinds/economy.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "content/level/level_kinds.h"
#include "content/level/world_bounds.h"
#include "core/save_instance.h"
#include "economy/money_stack.h"
#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

constexpr const char* kPileKind = "moneyPile";
constexpr const char* kFieldKind = "paymentField";
// The patch lies just above the floor, with a dark rim this much wider.
constexpr float kBorder = 0.12f;
constexpr float kDisplayHeight = 0.02f;
// The price's letters, in world units, for each unit of the field's shorter side.
constexpr float kPriceSize = 0.38f;
constexpr glm::vec4 kBorderColor{0.22f, 0.16f, 0.12f, 0.85f};

void ReadPileAxes(JsonReader& reader, const Json& value, const std::string& at,
                  MoneyPileValues& pile) {
  const auto n = reader.FloatsValue(value, at, 2, AtLeast(1));
  if (!n) return;
  for (const Json& number : value) {
    // The range first: a number past an int's has no int to compare with.
    const double d = number.get<double>();
    if (d > 1000.0 || d != std::floor(d)) {
      reader.Problem(at, "expected two whole numbers between 1 and 1000");
      return;
    }
  }
  pile.axes = {static_cast<int>(value[0].get<double>()), static_cast<int>(value[1].get<double>())};
}

// "moneyPile": where the customers of a counter leave their money, bundle on bundle on a small
// grid, and where the player picks it up by walking close. Placed: the grid's centre rests on
// `position` (y is ignored). A pile left behind by a dive is rebuilt when the player comes back.
//   saveId    whole, at least 0, unique in the layout; required: the pile's bundles are kept
//             under it across a dive
//   offset    [x, y, z] world units from `position` to the grid; default [0, 0, 0]
//   scale     [x, y, z] world units of one cell: x between columns, y one layer, z between rows;
//             default [0.025, 0.05, 0]
//   axes      [columns, rows] of a layer, whole numbers from 1 to 1000; default [2, 3]
//   duration  seconds a bundle flies onto the pile; default 0.4, 0 to kMaxSeconds
//   space     seconds between two bundles of one payment; default 0.1, 0 to kMaxSeconds
// The bundle's look and reach come from the level's "money". The defaults but the save id's are
// the pile's own (MoneyStackSettings).
const LayoutFields<MoneyPileValues> kPileFields = {
    LayoutSaveId("saveId", &MoneyPileValues::saveId).Required(),
    field::Vec<MoneyPileValues, 3>("offset", &MoneyPileValues::offset, WorldCoordinate()),
    field::Vec<MoneyPileValues, 3>("scale", &MoneyPileValues::scale, WorldLength()),
    field::Custom<MoneyPileValues>("axes", ReadPileAxes).Shows([](const MoneyPileValues& pile) {
      return pile.axes;
    }),
    field::Float<MoneyPileValues>("duration", &MoneyPileValues::duration, Seconds()),
    field::Float<MoneyPileValues>("space", &MoneyPileValues::space, Seconds()),
};

void BuildPile(const LayoutBuild& build, const LayoutEntry& entry, const MoneyPileValues& values) {
  GameObject& object = build.engine.CreateObject(entry.name);
  object.transform().setPosition({entry.position.x, 0.0f, entry.position.z});
  object.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  SaveInstance& id = object.AddComponent<SaveInstance>();
  id.id = values.saveId;
  MoneyStack& pile = object.AddComponent<MoneyStack>();
  static_cast<MoneyStackSettings&>(pile) = values;
  pile.prefab = values.bundle;
  pile.saveInstance = Handle<SaveInstance>(id);
}

const Fields<PaymentFieldSettings::PaymentProcess> kPacingFields = {
    field::Float("lifespan", &PaymentFieldSettings::PaymentProcess::lifespan, PositiveSeconds()),
    field::Float("radius", &PaymentFieldSettings::PaymentProcess::radius, AtLeast(0)),
    field::Float("moneyPointRadius", &PaymentFieldSettings::PaymentProcess::moneyPointRadius,
                 WorldLength()),
    field::Vec("amount", &PaymentFieldSettings::PaymentProcess::_amount, AtLeast(0)),
    field::Vec("rate", &PaymentFieldSettings::PaymentProcess::_rate),
    field::Vec("scaleSpeed", &PaymentFieldSettings::PaymentProcess::_scaleSpeed),
};

// "paymentField": a patch of floor with "$" and the amount still owed on it. Standing still on it
// drains money from the balance in a quickening stream; once the cost is paid, its builds rise
// out of the floor, its pre-objects go and the field shrinks away. Partial payments and the
// purchase are kept in the save. Placed: `position` is the patch's centre (y is ignored),
// `heading` turns it.
//   size         [x, z] world units of the patch; default [1, 1], each above 0
//   cost         whole, at least 0; default 150 (0: bought as soon as it is available)
//   saveId       whole, at least 0, unique in the layout; required: the purchase is saved under it
//   builds       names of entries that build objects: hidden until the field is bought, shown at
//                once when a saved purchase is restored; default none. Not the field itself, nor
//                one of its tree ancestors, nor a build of another field.
//   preObjects   names of entries that build objects: shown only until the field is bought
//   treeParents  names of other payment fields: the field is hidden until all are bought; a
//                field may not be its own ancestor
//   fish         a fish kind's name: it may swim once the field is bought; default none
//   pacing       record: lifespan (seconds the curves take, 3, above 0), radius (pulse of the
//                patch, 0.025), moneyPointRadius (notes land within this of the centre, 0),
//                amount ([start, after lifespan] money a payment, [2, 15], each at least 0),
//                rate ([start, after lifespan] seconds between payments, [0.2, 0.1]),
//                scaleSpeed ([start, after lifespan] pulse frequency, [5, 15])
//   color, fillColor, textColor  colours of the patch, of the paid share and of the price
// The defaults of size, cost and pacing are the field's own (PaymentFieldSettings).
const LayoutFields<PaymentFieldValues> kFieldFields = {
    field::Vec<PaymentFieldValues, 2>("size", &PaymentFieldValues::field, WorldSize()),
    field::Int<PaymentFieldValues>("cost", &PaymentFieldValues::cost, AtLeast(0)),
    LayoutSaveId("saveId", &PaymentFieldValues::saveId).Required(),
    LayoutRefs("builds", &PaymentFieldValues::builds, {}),
    LayoutRefs("preObjects", &PaymentFieldValues::preObjects, {}),
    LayoutRefs("treeParents", &PaymentFieldValues::treeParents, {kFieldKind}),
    field::String("fish", &PaymentFieldValues::fish),
    field::Record<PaymentFieldValues, PaymentFieldSettings::PaymentProcess>(
        "pacing", &PaymentFieldValues::process, kPacingFields),
    field::Color("color", &PaymentFieldValues::color),
    field::Color("fillColor", &PaymentFieldValues::fillColor),
    field::Color("textColor", &PaymentFieldValues::textColor),
};

const PaymentFieldValues* FieldValues(const LayoutEntry* entry) {
  if (entry == nullptr || entry->kind == nullptr || entry->kind->name != kFieldKind) return nullptr;
  return &entry->Values<PaymentFieldValues>();
}

// Every field the entry waits for, through its tree parents and theirs.
std::set<std::string> Ancestors(const Layout& layout, const LayoutEntry& entry) {
  std::set<std::string> seen;
  std::vector<std::string> open = entry.Values<PaymentFieldValues>().treeParents;
  while (!open.empty()) {
    const std::string name = open.back();
    open.pop_back();
    if (!seen.insert(name).second) continue;
    if (const PaymentFieldValues* parent = FieldValues(layout.Find(name))) {
      open.insert(open.end(), parent->treeParents.begin(), parent->treeParents.end());
    }
  }
  return seen;
}

// What the name checks cannot see: a field that would wait for itself, directly or through a
// build it hides.
void CheckField(JsonReader& reader, const Layout& layout, const LayoutEntry& entry) {
  const PaymentFieldValues& values = entry.Values<PaymentFieldValues>();
  const std::set<std::string> ancestors = Ancestors(layout, entry);
  if (ancestors.count(entry.name) != 0) {
    reader.Problem(JsonReader::Join(entry.path, "treeParents"),
                   "the field is its own tree ancestor: it would never show");
  }
  for (std::size_t i = 0; i < values.builds.size(); ++i) {
    const std::string& build = values.builds[i];
    const std::string at = JsonReader::Join(entry.path, JsonReader::Index("builds", i));
    const std::string quoted = build.substr(0, JsonReader::kMaxQuoted);
    if (build == entry.name) {
      reader.Problem(at, "a field cannot be its own build");
    } else if (ancestors.count(build) != 0) {
      reader.Problem(at, fmt::format("\"{}\" is a tree ancestor of this field: hidden until this "
                                     "field is bought, it could never be bought first",
                                     quoted));
    }
    for (const LayoutEntry& other : layout.entries) {
      if (&other == &entry) break;
      const PaymentFieldValues* earlier = FieldValues(&other);
      if (earlier == nullptr) continue;
      if (std::find(earlier->builds.begin(), earlier->builds.end(), build) !=
          earlier->builds.end()) {
        reader.Problem(at, fmt::format("\"{}\" is already a build of \"{}\" ({})", quoted,
                                       other.name.substr(0, JsonReader::kMaxQuoted), other.path));
      }
    }
  }
}

GameObject& Child(GameObject& parent, const char* name, glm::vec3 position) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  object.transform().setLocalPosition(position);
  return object;
}

// A rectangle covering its parent, `grow` larger.
UiRect& Stretched(GameObject& parent, const char* name, glm::vec2 grow) {
  UiRect& rect = parent.engine().CreateObject(name, &parent).AddComponent<UiRect>();
  rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  rect.setSizeDelta(grow);
  rect.setAnchoredPosition(glm::vec2(0.0f));
  return rect;
}

UiImage& Image(UiRect& rect, glm::vec4 color) {
  UiImage& image = rect.gameObject().AddComponent<UiImage>();
  image.color = color;
  image.isRaycastTarget = false;
  return image;
}

// The builds, pre-objects and tree parents are other entries' objects: linked once all are built.
void LinkField(const LayoutBuild& build, PaymentField& field, const PaymentFieldValues& values) {
  for (const std::string& name : values.builds) {
    for (GameObject* root : build.RootsOf(name)) {
      field.builds.emplace_back(*root);
      // Hidden before anything wakes, so that a build never shows, blocks or starts early.
      root->SetActive(false);
    }
  }
  for (const std::string& name : values.preObjects) {
    for (GameObject* root : build.RootsOf(name)) field.preObjects.emplace_back(*root);
  }
  for (const std::string& name : values.treeParents) {
    for (GameObject* root : build.RootsOf(name)) {
      if (PaymentField* parent = root->GetComponent<PaymentField>()) {
        field.treeParents.emplace_back(*parent);
      }
    }
  }
}

void BuildField(const LayoutBuild& build, const LayoutEntry& entry,
                const PaymentFieldValues& values) {
  GameObject& object = build.engine.CreateObject(entry.name);
  object.transform().setPosition({entry.position.x, 0.0f, entry.position.z});
  object.transform().setEulerAngles({0.0f, entry.heading, 0.0f});
  SaveInstance& id = object.AddComponent<SaveInstance>();
  id.id = values.saveId;
  TriggerVolume& volume = object.AddComponent<TriggerVolume>(TriggerVolume::Box{});
  PaymentField& field = object.AddComponent<PaymentField>();
  static_cast<PaymentFieldSettings&>(field) = values;
  field.fish = values.fishModel;
  field.saveInstance = Handle<SaveInstance>(id);
  field.box = Handle<TriggerVolume>(volume);

  // The whole patch is drawn on a world canvas lying flat just above the floor, reading away from
  // the camera, so that the display's group hides all of it while the field waits; the canvas is
  // also the part that pulses while money flows in.
  GameObject& display = Child(object, kFieldDisplayName, {0.0f, kDisplayHeight, 0.0f});
  display.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  field.pivot = Handle<GameObject>(display);
  Canvas& canvas = display.AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
  canvas.setSizeDelta(values.field);
  field.canvas = Handle<UiRect>(canvas);
  field.group = Handle<UiGroup>(display.AddComponent<UiGroup>());
  Image(Stretched(display, "Border", glm::vec2(kBorder)), kBorderColor);
  Image(Stretched(display, kFieldPatchName, glm::vec2(0.0f)), values.color);
  UiImage& fill = Image(Stretched(display, "Fill", glm::vec2(0.0f)), values.fillColor);
  fill.fillMethod = UiImage::FillMethod::Vertical;
  fill.setFillAmount(0.0f);
  field.fillImage = Handle<UiImage>(fill);
  UiText& price =
      Stretched(display, kFieldPriceName, glm::vec2(0.0f)).gameObject().AddComponent<UiText>();
  price.text = fmt::format("${0}", values.cost);
  price.fontSize = kPriceSize * std::min(values.field.x, values.field.y);
  price.color = values.textColor;
  field.costText = Handle<UiText>(price);

  build.AfterAll([build, &field, &values] { LinkField(build, field, values); });
}

}  // namespace

LayoutKind MoneyPileKind() {
  return MakeLayoutKind<MoneyPileValues>(kPileKind, kPileFields, BuildPile);
}

LayoutKind PaymentFieldKind() {
  LayoutKind field = MakeLayoutKind<PaymentFieldValues>(kFieldKind, kFieldFields, BuildField);
  field.AlsoResolve(CheckField);
  return field;
}

void LinkMoneyEntries(JsonReader& reader, const LevelKinds& kinds, const Prefab* bundle,
                      Layout& layout) {
  for (LayoutEntry& entry : layout.entries) {
    if (entry.kind == nullptr) continue;
    if (entry.kind->name == kPileKind) {
      std::any_cast<MoneyPileValues&>(entry.values).bundle = bundle;
    } else if (entry.kind->name == kFieldKind) {
      auto& values = std::any_cast<PaymentFieldValues&>(entry.values);
      if (values.fish.empty()) continue;
      const FishObject* fish = kinds.FindFish(values.fish);
      values.fishModel = fish != nullptr ? kinds.FishModel(*fish) : nullptr;
      if (fish == nullptr) {
        reader.Problem(JsonReader::Join(entry.path, "fish"),
                       fmt::format("no fish kind named \"{}\"",
                                   values.fish.substr(0, JsonReader::kMaxQuoted)));
      }
    }
  }
}

}  // namespace sushi
