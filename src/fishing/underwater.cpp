/*
 * Builds the dive's field on waking, then adds one fish per SpawnFish call. Awake links itself to
 * the fisher, chooses the kinds that may spawn, and only then places floor, scenery, fish and
 * walls, because SpawnFish does nothing while availableFish is empty. The field's size and the
 * fish and scenery counts are worked out from the catcher's dive progress at each call, not
 * stored.
 */
#include "fishing/underwater.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/instance.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr int kHeadingDegrees = 360;
constexpr float kSceneryScaleMin = 0.5f;
constexpr float kSceneryScaleMax = 2.0f;

}  // namespace

void Underwater::Boundaries::Apply(glm::vec3 field) const {
  auto place = [](const Handle<GameObject>& wall, glm::vec3 at) {
    if (GameObject* object = wall.get()) object->transform().setPosition(at);
  };
  // North is +z and east is +x: a field of {50, -30, 50} puts the north wall at (0, -30, 25) and
  // the east wall at (25, -30, 0).
  place(north, {0.0f, field.y, field.z * 0.5f});
  place(east, {field.x * 0.5f, field.y, 0.0f});
  place(south, {0.0f, field.y, field.z * -0.5f});
  place(west, {field.x * -0.5f, field.y, 0.0f});
}

glm::vec3 Underwater::Progress(glm::vec3 min, glm::vec3 max, float t) {
  return min + (max - min) * t;
}

std::int32_t Underwater::Progress(glm::ivec2 pair, float t) {
  const int difference = pair.y - pair.x;
  // For the pair {50, 300}, t = 0.25 gives 50 + 62.5 = 112.5, cut to 112.
  return static_cast<std::int32_t>(static_cast<float>(pair.x) + static_cast<float>(difference) * t);
}

float Underwater::dive() {
  const Instance* instance = Instance::Singleton.get();
  // Without a game instance the progress is 0, which gives the smallest field and the lowest
  // counts.
  return instance != nullptr ? instance->catcher().dive() : 0.0f;
}

glm::vec3 Underwater::GetPoint(float offset) {
  const glm::vec3 size = field();
  Random& random = engine().random();
  // Halving the draw keeps the point inside a field centred on the origin: a width of 50 gives x
  // from -25 to 25.
  const float x = random.Range(-size.x, size.x) * 0.5f;
  const float z = random.Range(-size.z, size.z) * 0.5f;
  return {x, offset, z};
}

glm::quat Underwater::Heading() {
  const int degrees = engine().random().Range(0, kHeadingDegrees);
  return QuatFromEuler({0.0f, static_cast<float>(degrees), 0.0f});
}

void Underwater::SpawnFish() {
  if (availableFish.empty()) return;
  Engine& e = engine();
  // Relies on the integer Range leaving out its upper bound, so the index stays below the list's
  // size.
  const Prefab* kind = availableFish[e.random().Range(0, static_cast<int>(availableFish.size()))];
  // Point and heading are drawn in statements of their own, since C++ does not fix the order in
  // which call arguments are evaluated; this keeps the sequence of random draws the same
  // everywhere.
  const glm::vec3 at = GetPoint(0.0f);
  const glm::quat heading = Heading();
  GameObject& spawned = e.Instantiate(*kind, at, heading);
  Fisher* catcher = fisher.get();
  Fish* swimmer = spawned.GetComponent<Fish>();
  // Without a fisher the fish still swims, but nothing can catch it.
  if (catcher != nullptr && swimmer != nullptr) catcher->fishInScene.emplace_back(*swimmer);
}

void Underwater::Awake() {
  // Through this link the fisher notices an empty sea and a tentacle asks for a replacement fish.
  if (Fisher* catcher = fisher.get()) catcher->underwater = Handle<Underwater>(this);
  ChooseFish();
  ApplyBoundaries();
}

void Underwater::ChooseFish() {
  const Instance* instance = Instance::Singleton.get();
  const int level = instance != nullptr ? instance->catcher().upgrades.diveLevel : 0;
  // A level outside the table leaves availableFish empty, unlike the fisher's tentacle table,
  // which falls back to its last entry.
  if (level < 0 || level >= static_cast<int>(fish.size())) {
    engine().log().LogError(fmt::format("No fish group for dive level {}", level));
    return;
  }
  // A named empty list lets the reference below bind without copying the instance's list.
  static const std::vector<const Prefab*> kNoneUnlocked;
  const std::vector<const Prefab*>& unlocked =
      instance != nullptr ? instance->availableFish : kNoneUnlocked;
  // Walking the group, not the unlocked list, keeps its order and repeats: A, A, B, all unlocked,
  // gives A two picks in three.
  for (const Prefab* kind : fish[level].fish) {
    if (std::find(unlocked.begin(), unlocked.end(), kind) != unlocked.end()) {
      availableFish.push_back(kind);
    }
  }
  if (availableFish.empty()) {
    engine().log().LogError(fmt::format(
        "No unlocked fish kind in the group of dive level {}: the sea stays empty", level));
  }
}

void Underwater::ApplyBoundaries() {
  const glm::vec3 size = field();
  if (GameObject* floor = ground.get()) floor->transform().setPosition({0.0f, size.y, 0.0f});
  Scatter(size);
  const int count = availableFish.empty() ? 0 : fishNumber();
  for (int i = 0; i < count; ++i) SpawnFish();
  boundaries.Apply(size);
  ReportField(size);
}

void Underwater::Scatter(glm::vec3 size) {
  if (corrals.empty()) return;
  Engine& e = engine();
  const int count = corralNumber();
  for (int i = 0; i < count; ++i) {
    const Prefab* piece = corrals[e.random().Range(0, static_cast<int>(corrals.size()))];
    const glm::vec3 at = GetPoint(size.y);
    const glm::quat heading = Heading();
    GameObject& placed = e.Instantiate(*piece, at, heading);
    // One draw serves all three axes, so a piece keeps its proportions.
    placed.transform().setLocalScale(
        glm::vec3(e.random().Range(kSceneryScaleMin, kSceneryScaleMax)));
    placed.setStatic(true);
  }
}

void Underwater::ReportField(glm::vec3 size) const {
  GameEvents& events = engine().events();
  if (!events.IsOn()) return;
  const Fisher* catcher = fisher.get();
  // Follows the same conditions as the build, so an empty list reports 0 whatever the dive
  // progress.
  const int fishCount = availableFish.empty() ? 0 : fishNumber();
  const int sceneryCount = corrals.empty() ? 0 : corralNumber();
  events.Emit("water.field", {{"size", {size.x, size.y, size.z}},
                              {"fish", fishCount},
                              {"scenery", sceneryCount},
                              {"tentacles", catcher != nullptr ? catcher->TentacleCount() : 0}});
}

}  // namespace sushi
