#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace sushi {

class Carrier;
class Engine;
class MoneyStack;
class PaymentField;
class Stack;
class SushiTable;
class TutorialManager;
class UpgradeManager;

// The components a tally counts, found by one walk over the scene's objects and walked again
// only when the objects change in number or the scene changes: a walk over every object each
// frame would cost more than the frame.
class TallySight {
 public:
  // Finds the components again in a new scene, or when the scene holds more objects than on any
  // visit before.
  void Refresh(Engine& engine, int activation);

  std::vector<Handle<PaymentField>> fields;
  std::vector<Handle<MoneyStack>> piles;
  std::vector<Handle<Stack>> stacks;
  std::vector<Handle<Carrier>> carriers;
  std::vector<Handle<SushiTable>> tables;
  Handle<UpgradeManager> upgrades;
  Handle<TutorialManager> tutorial;

 private:
  // The most objects each scene has held, by name.
  std::map<std::string, std::size_t> highest_;
  int activation_ = -1;
};

// What the invariant checks read of the game after one frame: counts taken from its components
// and its save, and the game events heard during the frame. A plain record, so a check can be
// fed a made-up frame as easily as a real one.
struct GameTally {
  struct CardLevel {
    int level = 0;
    int cost = 0;
  };

  long long frame = 0;
  double time = 0.0;
  std::string scene;
  // Counts scene activations: a new land scene rebuilds its piles, stacks and balance.
  int activation = 0;

  // The balance, when the scene has one.
  bool hasBalance = false;
  bool cheats = false;
  int balance = 0;
  int stackCash = 0;
  int notesInFlight = 0;
  // Paid into the payment fields so far (their paid cash, summed), and the cards by kind.
  long long fieldsPaid = 0;
  std::map<std::string, CardLevel> cards;
  // Bundles on the money piles and on their way to them.
  long long pileBundles = 0;

  // Fish and products: in the hold, on the stacks, carried, and flying from a table to a carrier.
  int hold = 0;
  int onStacks = 0;
  int carried = 0;
  int handOuts = 0;
  int Items() const { return hold + onStacks + carried + handOuts; }

  // Heard during the frame.
  int caught = 0;
  int served = 0;             // products set before customers
  int paid = 0;               // meals eaten and paid for
  long long paidBundles = 0;  // what customers paid onto the piles
  int pickups = 0;            // bundles picked up
  std::vector<int> stepsShown;

  // The save: every purchase, card level and tutorial goal stored, by key.
  std::map<std::string, int> progress;
  // The tutorial goals stored, by step.
  std::vector<int> goalsStored;

  // Every object of the scene, active or not, and whether every field is bought and every card
  // at its maximum.
  std::size_t objects = 0;
  bool complete = false;

  // Counts what a game event of this frame tells of.
  void Hear(const std::string& event, int amount, int step);
  // Reads the components of `sight` and the save of `engine`; the events stay as heard.
  void Read(Engine& engine, const TallySight& sight);
};

}  // namespace sushi
