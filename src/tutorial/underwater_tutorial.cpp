#include "tutorial/underwater_tutorial.h"

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/store/store.h"

namespace sushi {

namespace {

constexpr double kShowDelaySeconds = 1.0;

}  // namespace

void UnderwaterTutorial::Awake() {
  if (GameObject* box = tutorialBox.get()) box->transform().setLocalScale(glm::vec3(0.0f));
}

void UnderwaterTutorial::Start() {
  if (!engine().hasStore() || engine().store().HasKey(kShownKey)) return;
  StartRoutine(ShowLater());
}

// Leaving the scene within the first second ends the routine unshown, and the key stays unwritten.
Routine UnderwaterTutorial::ShowLater() {
  co_await WaitSeconds{kShowDelaySeconds};
  if (GameObject* box = tutorialBox.get()) box->transform().setLocalScale(glm::vec3(1.0f));
  engine().store().SetInt(kShownKey, 1);
  if (!stick) co_return;
  // A drag begun before the box showed has not seen it: only a touch after it counts.
  while (IsStickInUse()) co_await NextFrame{};
  while (!IsStickInUse()) {
    const GameObject* box = tutorialBox.get();
    if (box == nullptr || box->transform().localScale().x <= 0.0f) co_return;
    co_await NextFrame{};
  }
  if (GameObject* box = tutorialBox.get()) box->transform().setLocalScale(glm::vec3(0.0f));
}

bool UnderwaterTutorial::IsStickInUse() const {
  const Joystick* held = stick.get();
  if (held == nullptr) return false;
  const glm::vec2 value = held->Value();
  return held->isHeld() || value.x != 0.0f || value.y != 0.0f;
}

}  // namespace sushi
