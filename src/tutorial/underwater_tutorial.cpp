#include "tutorial/underwater_tutorial.h"

#include "platform/engine.h"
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
}

}  // namespace sushi
