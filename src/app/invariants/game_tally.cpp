#include "app/invariants/game_tally.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scenes.h"
#include "platform/store/store.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_manager.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {
namespace {

// The card kinds and their stored level keys.
struct TallyCardKind {
  const char* kind;
  const char* key;
  Handle<Card> UpgradeManager::*card;
};
constexpr TallyCardKind kTallyCards[] = {
    {"speed", "speed_level", &UpgradeManager::speed},
    {"capacity", "capacity_level", &UpgradeManager::capacity},
    {"dive", "dive_level", &UpgradeManager::dive},
};

// Keeps every component T of `object`, switched on or off: a hidden stack or pile still holds
// what it holds.
template <class T>
void Keep(const GameObject& object, std::vector<T*>& scratch, std::vector<Handle<T>>& kept) {
  scratch.clear();
  object.GetComponents(scratch);
  for (T* component : scratch) kept.emplace_back(component);
}

// Calls `each` with every component still alive.
template <class T, class F>
void ForEachTallied(const std::vector<Handle<T>>& kept, F each) {
  for (const Handle<T>& handle : kept) {
    if (T* component = handle.get()) each(*component);
  }
}

}  // namespace

void TallySight::Refresh(Engine& engine, int activation) {
  // The stations, piles and carriers are built with their scene (a purchase shows what is
  // already there), so a look at each new scene, and whenever a scene holds more objects than
  // on any visit before, finds them all; what comes and goes below that high is customers,
  // bundles, fish and flights. A look on every change of the count would cost more than the
  // frame it checks.
  const std::size_t count = engine.objects().size();
  std::size_t& highest = highest_[engine.scenes().activeName()];
  if (activation == activation_ && count <= highest) return;
  highest = std::max(highest, count);
  activation_ = activation;
  fields.clear();
  piles.clear();
  stacks.clear();
  carriers.clear();
  tables.clear();
  std::vector<PaymentField*> someFields;
  std::vector<MoneyStack*> somePiles;
  std::vector<Stack*> someStacks;
  std::vector<Carrier*> someCarriers;
  std::vector<SushiTable*> someTables;
  upgrades = Handle<UpgradeManager>(engine.FindObjectOfType<UpgradeManager>());
  tutorial = Handle<TutorialManager>(engine.FindObjectOfType<TutorialManager>());
  for (const auto& object : engine.objects()) {
    if (object->IsDestroyQueued()) continue;
    Keep(*object, someFields, fields);
    Keep(*object, somePiles, piles);
    Keep(*object, someStacks, stacks);
    Keep(*object, someCarriers, carriers);
    Keep(*object, someTables, tables);
  }
}

void GameTally::Hear(const std::string& event, int amount, int step) {
  if (event == "catch") {
    ++caught;
  } else if (event == "customer.served") {
    ++served;
  } else if (event == "customer.paid") {
    ++paid;
    paidBundles += amount;
  } else if (event == "money.pickup") {
    ++pickups;
  } else if (event == "tutorial.show") {
    stepsShown.push_back(step);
  }
}

void GameTally::Read(Engine& engine, const TallySight& sight) {
  frame = engine.clock().frameCount();
  time = engine.clock().time();
  scene = engine.scenes().activeName();
  objects = engine.objects().size();

  const GameManager* hub = GameManager::Singleton.get();
  const MoneyManager* money = hub != nullptr ? hub->money.get() : nullptr;
  hasBalance = money != nullptr;
  if (money != nullptr) {
    cheats = money->cheats;
    balance = money->money;
    stackCash = money->stackCash;
    notesInFlight = static_cast<int>(money->InFlight());
  }

  const auto stored = [&engine](const std::string& key) {
    return engine.hasStore() ? engine.store().GetInt(key, 0) : 0;
  };
  const auto isStored = [&engine](const std::string& key) {
    return engine.hasStore() && engine.store().HasKey(key);
  };
  bool everyFieldBought = true;
  bool anyField = false;
  ForEachTallied(sight.fields, [&](const PaymentField& field) {
    anyField = true;
    fieldsPaid += field.paidCash();
    everyFieldBought = everyFieldBought && field.purchased();
    const std::string key = PaymentField::PurchaseKey(field.SaveId());
    progress[key] = stored(key);
  });
  bool everyCardFull = true;
  const UpgradeManager* upgrades = sight.upgrades.get();
  for (const TallyCardKind& kind : kTallyCards) {
    progress[kind.key] = stored(kind.key);
    const sushi::Card* card = upgrades != nullptr ? (upgrades->*kind.card).get() : nullptr;
    if (card == nullptr) {
      everyCardFull = false;
      continue;
    }
    cards[kind.kind] = {card->level(), card->cost()};
    // A card's maximum is known once the panel has shown it.
    everyCardFull = everyCardFull && card->max() > 0 && !card->IsBelowMax();
  }
  complete = anyField && everyFieldBought && upgrades != nullptr && everyCardFull;

  if (const TutorialManager* tutorial = sight.tutorial.get()) {
    for (int step = 0; step <= static_cast<int>(tutorial->executeArray.size()); ++step) {
      const std::string key = MoneyGoal::GoalKey(step);
      if (!isStored(key)) continue;
      progress[key] = 1;
      goalsStored.push_back(step);
    }
  }

  ForEachTallied(sight.piles, [&](const MoneyStack& pile) { pileBundles += pile.StoredCount(); });
  if (const Instance* instance = Instance::Singleton.get()) {
    hold = static_cast<int>(instance->FishList().size());
  }
  ForEachTallied(sight.stacks, [&](const Stack& stack) { onStacks += stack.count(); });
  ForEachTallied(sight.carriers, [&](const Carrier& carrier) { carried += carrier.count(); });
  ForEachTallied(sight.tables,
                 [&](const SushiTable& table) { handOuts += table.HandOutsInFlight(); });
}

}  // namespace sushi
