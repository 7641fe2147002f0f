#include "content/level/tutorial_section.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/level/json_reader.h"
#include "content/level/layout.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Mesh = MeshRenderer::Mesh;

const Fields<TutorialStepSettings> kStepFields = {
    field::String("target", &TutorialStepSettings::target).Required(),
    field::Bool("focus", &TutorialStepSettings::focus),
    field::Int("cost", &TutorialStepSettings::cost, AtLeast(0)),
    field::String("text", &TutorialStepSettings::text),
};

// A step number or -1, checked against the steps once all are read.
const Fields<UpgradesTipSettings> kUpgradesTipFields = {
    field::Bool("on", &UpgradesTipSettings::isOn),
    field::String("text", &UpgradesTipSettings::text),
    field::Int("afterStep", &UpgradesTipSettings::afterStep, AtLeast(-1)),
};

// A hint is a step with the entry it waits for.
const Fields<TutorialHintSettings> kHintFields = [] {
  Fields<TutorialHintSettings> fields = {field::String("on", &TutorialHintSettings::on).Required()};
  for (const Field<TutorialStepSettings>& step : kStepFields) {
    fields.push_back(field::Within(&TutorialHintSettings::step, step));
  }
  return fields;
}();

// The most steps, and the most hints, a tutorial may have.
constexpr std::size_t kMaxTutorialRecords = 256;

template <class T>
void ReadArray(JsonReader& reader, const Json& value, const std::string& at,
               const Fields<T>& fields, std::vector<T>& records, const char* what) {
  if (!value.is_array()) {
    reader.Problem(at, "expected an array");
    return;
  }
  if (!reader.WithinLimit(value, at, kMaxTutorialRecords, what)) return;
  for (std::size_t i = 0; i < value.size(); ++i) {
    T record;
    reader.Read(value[i], JsonReader::Index(at, i), fields, record);
    records.push_back(std::move(record));
  }
}

const Fields<TutorialSettings> kTutorialFields = {
    field::Custom<TutorialSettings>(
        "steps", [](JsonReader& r, const Json& v, const std::string& at,
                    TutorialSettings& t) { ReadArray(r, v, at, kStepFields, t.steps, "steps"); })
        .Holds(kStepFields),
    field::Custom<TutorialSettings>(
        "hints", [](JsonReader& r, const Json& v, const std::string& at,
                    TutorialSettings& t) { ReadArray(r, v, at, kHintFields, t.hints, "hints"); })
        .Holds(kHintFields),
    field::Record("upgradesTip", &TutorialSettings::upgradesTip, kUpgradesTipFields),
    ModelField("guideArrow", &TutorialSettings::guideArrow),
    ModelField("playerArrow", &TutorialSettings::playerArrow),
};

}  // namespace

std::vector<FieldPage> TutorialPage() {
  return PageOf(kTutorialFields, TutorialSettings{});
}

namespace {

// A target must stand somewhere in the land scene: the guide arrow goes to it.
void CheckTarget(JsonReader& reader, const Layout& layout, const std::string& at,
                 const std::string& name) {
  if (name.empty()) return;
  const LayoutEntry* entry = layout.Find(name);
  const std::string quoted = JsonReader::Quote(Json(name));
  if (entry == nullptr) {
    reader.Problem(at, fmt::format("no layout entry named {}", quoted));
  } else if (entry->scene != "land") {
    reader.Problem(at, fmt::format("{} stands in the {} scene; the tutorial runs on land", quoted,
                                   entry->scene));
  } else if (!entry->kind->placed) {
    reader.Problem(
        at, fmt::format("{} is a {} entry, which stands nowhere", quoted, entry->kind->name));
  }
}

}  // namespace

void ReadTutorial(JsonReader& reader, const Json& value, const std::string& path,
                  const Layout& layout, TutorialSettings& tutorial) {
  reader.Read(value, path, kTutorialFields, tutorial);
  for (std::size_t i = 0; i < tutorial.steps.size(); ++i) {
    CheckTarget(reader, layout, JsonReader::Index(JsonReader::Join(path, "steps"), i) + ".target",
                tutorial.steps[i].target);
  }
  const int afterStep = tutorial.upgradesTip.afterStep;
  if (afterStep >= static_cast<int>(tutorial.steps.size())) {
    reader.Problem(JsonReader::Join(path, "upgradesTip") + ".afterStep",
                   fmt::format("no step {}: expected -1 (from the start) or a step from 0 to {}",
                               afterStep, static_cast<int>(tutorial.steps.size()) - 1));
  }
  // Only the first tutorial trigger of an object reports, and a hint's comes first: a hint on a
  // step's target would take the step's report, and a second hint on one entry would never fire.
  for (std::size_t i = 0; i < tutorial.hints.size(); ++i) {
    const std::string at = JsonReader::Index(JsonReader::Join(path, "hints"), i);
    const std::string& on = tutorial.hints[i].on;
    CheckTarget(reader, layout, at + ".on", on);
    CheckTarget(reader, layout, at + ".target", tutorial.hints[i].step.target);
    for (std::size_t s = 0; s < tutorial.steps.size(); ++s) {
      if (tutorial.steps[s].target == on) {
        reader.Problem(at + ".on", fmt::format("{} is the target of step {}; a hint there would "
                                               "take the step's report",
                                               JsonReader::Quote(Json(on)), s));
        break;
      }
    }
    for (std::size_t h = 0; h < i; ++h) {
      if (tutorial.hints[h].on == on) {
        reader.Problem(at + ".on", fmt::format("{} already has hint {}; one hint per entry",
                                               JsonReader::Quote(Json(on)), h));
        break;
      }
    }
  }
}

Model DefaultGuideArrow() {
  const glm::vec4 gold{1.0f, 0.78f, 0.16f, 1.0f};
  return {
      {.name = "Arrow Shaft",
       .mesh = Mesh::Cylinder,
       .color = gold,
       .position = {0, 2.1f, 0},
       .scale = {0.28f, 0.5f, 0.28f}},
      {.name = "Arrow Head",
       .mesh = Mesh::Cone,
       .color = gold,
       .position = {0, 1.55f, 0},
       .rotation = {180, 0, 0},
       .scale = {0.75f, 0.7f, 0.75f}},
  };
}

Model DefaultPlayerArrow() {
  const glm::vec4 gold{1.0f, 0.78f, 0.16f, 0.95f};
  // Far enough out that the player's head, seen from the camera above and behind, does not hide
  // it when it points away from the camera.
  return {
      {.name = "Arrow Tip",
       .mesh = Mesh::Cone,
       .color = gold,
       .position = {0, 0.08f, 1.9f},
       .rotation = {90, 0, 0},
       .scale = {0.6f, 0.6f, 0.1f}},
  };
}

}  // namespace sushi
