#pragma once

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class Canvas;
class CustomerManager;
class GameObject;
class MoneyManager;
class Player;
class UiGroup;

// The hub of a scene: makes sure the game instance exists and fades the screen in, and gives the
// scene's components their shared references. One in each scene.
class GameManager : public Component {
 public:
  // The hub of the current scene; each new scene's hub takes over on its creation.
  static Handle<GameManager> Singleton;

  // Designer values.
  Handle<GameObject> fishCounterPoint;
  // The game instance's template, instantiated when no game instance exists yet.
  const Prefab* instance = nullptr;
  Handle<UiGroup> upgradesUI;
  // The scene's player character. The player hands itself over when it wakes, so that the hub
  // needs no more of it than its name.
  Handle<Player> player;
  // The money balance, which hands itself over like the player (none in a scene without one).
  Handle<MoneyManager> money;
  // The land scene's customer flow, which hands itself over like the player (none underwater).
  Handle<CustomerManager> customerManager;
  Handle<Canvas> canvas;
  // Told each time the upgrades panel is shown: the panel refreshes its cards here.
  CallbackList<> onUpgradesShown;

  // Shows (true) or hides (false) the upgrades panel over `duration` seconds.
  void UpgradesUI(bool value, float duration);
  void OpenUpgrades() { UpgradesUI(true, 0.2f); }
  void CloseUpgrades() { UpgradesUI(false, 0.2f); }
  // Clears the whole persistent store; the running game keeps its state until the next start.
  void ResetEnvironment();

  void Awake() override;
};

}  // namespace sushi
