#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"

namespace sushi {

class Engine;
class Fisher;
class Interactive;
class MoneyStack;
class PaymentField;
class Player;
class Service;
class Stack;
class SushiTable;
class UnderwaterTutorial;
class UpgradeManager;

// The things of the running scene the bot keeps an eye on, found once by their kinds when a scene
// starts (built or not yet built), so that each look reads them without searching the scene.
// What comes and goes within a scene (money bundles, fish) is read through its owners (the piles,
// the fisher).
class BotSight {
 public:
  // Finds the scene's things again when the running scene has changed since the last look.
  void Refresh(Engine& engine);

  std::vector<Handle<Player>> players;
  std::vector<Handle<Stack>> stacks;
  std::vector<Handle<Service>> counters;
  std::vector<Handle<SushiTable>> tables;
  std::vector<Handle<MoneyStack>> piles;
  std::vector<Handle<PaymentField>> fields;
  std::vector<Handle<Interactive>> zones;
  std::vector<Handle<UpgradeManager>> upgrades;
  std::vector<Handle<Fisher>> fishers;
  std::vector<Handle<UnderwaterTutorial>> hints;

 private:
  void Find(Engine& engine);

  std::string scene_;
  bool found_ = false;
};

}  // namespace sushi
