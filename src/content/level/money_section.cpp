/*
 * Holds the field table of the "money" settings and turns the settings read into two prefabs, the
 * flying note and the bundle. MakeMoneyTemplates has to run after reading, as it chooses between
 * the given and the default models and copies the choice into the prefabs' build functions. The
 * pointers it leaves in the settings are good only as long as the caller's storage.
 */
#include "content/level/money_section.h"

#include "content/level/world_bounds.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "platform/game_object.h"

namespace sushi {

namespace {

using Mesh = MeshRenderer::Mesh;

constexpr glm::vec4 kNoteGreen{0.36f, 0.72f, 0.42f, 1.0f};
constexpr glm::vec4 kNoteBand{0.84f, 0.93f, 0.78f, 1.0f};
constexpr glm::vec4 kBundleGreen{0.30f, 0.64f, 0.36f, 1.0f};

// Leaves the name empty, so BuildPart names each piece after its parent object.
ModelPart Part(Mesh mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
  return {.mesh = mesh, .color = color, .position = position, .scale = scale};
}

// A banknote with a light band across it.
Model DefaultNote() {
  // The band is deeper than the note, 0.265 against 0.26, and raised by 0.005, so that their faces
  // do not coincide and flicker.
  return {Part(Mesh::Box, {0, 0, 0}, {0.46f, 0.04f, 0.26f}, kNoteGreen),
          Part(Mesh::Box, {0, 0.005f, 0}, {0.1f, 0.045f, 0.265f}, kNoteBand)};
}

// A strapped wad of notes, resting on its cell's centre.
Model DefaultBundle() {
  return {Part(Mesh::Box, {0, 0, 0}, {0.42f, 0.09f, 0.24f}, kBundleGreen),
          Part(Mesh::Box, {0, 0, 0}, {0.09f, 0.095f, 0.245f}, kNoteBand)};
}

const Fields<MoneySettings> kMoneyFields = {
    field::Bool("cheats", &MoneySettings::cheats),
    field::Int("money", &MoneySettings::money, Between(0, 99999)),
    field::Int("stackCash", &MoneySettings::stackCash, Between(0, MoneyManager::kMaxMoney)),
    field::Vec("bounds", &MoneySettings::bounds, WorldCoordinate()),
    ModelField("note", &MoneySettings::note),
    ModelField("bundle", &MoneySettings::bundle),
    field::Float("bundleRadius", &MoneySettings::bundleRadius, WorldLength())
        .Unit("square world units"),
    field::Color("panelColor", &MoneySettings::panelColor),
    field::Color("iconColor", &MoneySettings::iconColor),
    field::Color("textColor", &MoneySettings::textColor),
};

}  // namespace

const Fields<MoneySettings>& MoneyFields() {
  return kMoneyFields;
}

void MakeMoneyTemplates(MoneySettings& money, std::deque<Prefab>& storage) {
  // An empty array in the level counts as no model and gives the default note.
  Model note = money.note.empty() ? DefaultNote() : money.note;
  storage.push_back(Prefab{kMoneyNoteName,
                           [note = std::move(note)](GameObject& root) { BuildModel(root, note); }});
  // Stays valid when the bundle is pushed below, because a deque does not move its elements; a
  // vector could.
  money.notePrefab = &storage.back();
  Model bundle = money.bundle.empty() ? DefaultBundle() : money.bundle;
  const float radius = money.bundleRadius;
  storage.push_back(
      Prefab{kMoneyBundleName, [bundle = std::move(bundle), radius](GameObject& root) {
               BuildModel(root, bundle);
               root.AddComponent<Money>().radius = radius;
             }});
  money.bundlePrefab = &storage.back();
}

}  // namespace sushi
