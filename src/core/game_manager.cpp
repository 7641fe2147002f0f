/*
 * Registers the scene's hub, brings up the game instance or fades in the existing one, and starts
 * with the upgrades panel closed.
 */
#include "core/game_manager.h"

#include "core/instance.h"
#include "platform/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_group.h"

namespace sushi {

Handle<GameManager> GameManager::Singleton;

void GameManager::Awake() {
  Singleton = Handle<GameManager>(this);
  if (Instance* existing = Instance::Singleton.get()) {
    existing->FadeIn();
  } else if (instance != nullptr) {
    // The game instance wakes inside this call; it fades in on its own first frame.
    engine().Instantiate(*instance);
  }
  UpgradesUI(false, 0.2f);
}

void GameManager::UpgradesUI(bool value, float duration) {
  UiGroup* group = upgradesUI.get();
  if (group == nullptr) return;
  group->isInteractable = value;
  group->blocksInput = value;
  // The running fade is stopped first, so that two fades don't pull the panel opposite ways. Input
  // has already switched above, without waiting for the fade.
  engine().tweens().Kill(*group, false);
  engine().tweens().Fade(*group, value ? 1.0f : 0.0f, duration);
  if (value) onUpgradesShown.Invoke();
}

void GameManager::ResetEnvironment() {
  if (engine().hasStore()) engine().store().DeleteAll();
}

}  // namespace sushi
