/*
 * Keeps a growing set of figures swimming leg after leg. UpdateFish stores the fill, which sets
 * the box size, and gives each living figure a fresh leg; Tween turns and moves one figure, and
 * its completion callback calls Tween again. That callback holds handles, so the chain ends by
 * itself once the backpack or the figure is gone.
 */
#include "actors/backpack_fish.h"

#include <algorithm>

#include "actors/backpack.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr float kTurnSecondsMin = 0.1f;
constexpr float kTurnSecondsMax = 0.2f;
constexpr float kSwimSecondsMin = 0.4f;
constexpr float kSwimSecondsMax = 1.5f;

}  // namespace

void BackpackFish::UpdateFish(int number, float fill) {
  GameObject* parent = point.get();
  if (parent == nullptr) return;
  progress = fill;
  Engine& engine = parent->engine();
  const std::size_t shown = static_cast<std::size_t>(std::max(number, 0));
  // The size is read afresh on each pass: with 2 figures and a catch of 4, i = 2 and i = 3 each
  // append one, so a new figure lands at index i.
  for (std::size_t i = 0; i < std::max(fishInstance.size(), shown); ++i) {
    if (i < fishInstance.size()) {
      GameObject* fish = fishInstance[i].get();
      if (fish == nullptr) continue;
      engine.tweens().Kill(*fish, false);
      fish->transform().setLocalScale(glm::vec3(i < shown ? 1.0f : 0.0f));
      Tween(*fish);
    } else {
      if (figure == nullptr) return;
      GameObject& fish = engine.Instantiate(*figure, parent);
      fishInstance.emplace_back(fish);
      Tween(fish);
    }
  }
}

void BackpackFish::Tween(GameObject& fish) {
  const GameObject* parent = point.get();
  if (parent == nullptr) return;
  Engine& engine = fish.engine();
  Random& random = engine.random();
  const float r = radius();
  // Separate statements fix the order of the draws, which C++ leaves open among function
  // arguments; a seed thus gives the same swim.
  const float x = random.Range(-r, r);
  const float y = random.Range(-r, r);
  const float z = random.Range(-r, r);
  const glm::vec3 target = glm::vec3(x, y, z) * 0.5f;

  engine.tweens().Kill(fish, false);
  // The heading is relative to the backpack, so the figure keeps it while the player turns.
  const glm::vec3 facing = EulerFromQuat(LookRotation(target - fish.transform().localPosition()));
  engine.tweens().LocalRotate(fish, facing, random.Range(kTurnSecondsMin, kTurnSecondsMax));

  Handle<GameObject> swimmer(fish);
  Handle<Backpack> backpack = owner;
  engine.tweens()
      .LocalMove(fish, target, random.Range(kSwimSecondsMin, kSwimSecondsMax))
      .SetEase(Ease::OutQuad)
      .OnComplete([swimmer, backpack] {
        Backpack* still = backpack.get();
        GameObject* fishAgain = swimmer.get();
        if (still != nullptr && fishAgain != nullptr) still->fishPreferences.Tween(*fishAgain);
      });
}

}  // namespace sushi
