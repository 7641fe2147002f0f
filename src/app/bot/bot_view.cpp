/*
 * Takes a snapshot of the game for the bot to decide on, and answers a few questions about it.
 * Reading starts from an empty view, and each helper fills its own part from the handles in the
 * sight or from the game's singletons. Whatever is absent or inactive is mostly left out, so its
 * fields keep their defaults; payment fields and cards are read even while hidden. Positions,
 * counts and names are copied, but fish kinds stay pointers to the game's own objects.
 */
#include "app/bot/bot_view.h"

#include "app/bot/bot_sight.h"

#include <algorithm>

#include "actors/player.h"
#include "core/fish_object.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "interaction/interactive.h"
#include "logistics/carrier.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/ui/ui_group.h"
#include "restaurant/customer.h"
#include "restaurant/service.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/underwater_tutorial.h"
#include "upgrades/card.h"
#include "upgrades/upgrade_manager.h"

namespace sushi {

namespace {

// The zone event that dives (the level data's `event` of a zone).
constexpr const char* kBotDiveEvent = "dive";
// A hint box grows to full size when it shows.
constexpr float kHintShownScale = 0.5f;

BotView::Station StationOf(const Stack& stack) {
  return {stack.gameObject().name(), stack.transform().position(), stack.count(), stack.limit,
          stack.Type()};
}

// The live, active things of one kind that the sight found.
template <class T>
std::vector<T*> Live(const std::vector<Handle<T>>& seen, bool activeOnly = true) {
  // Handles can outlive what they point to, so each is resolved again on every look and the dead
  // ones are dropped. The pointers returned are meant for this look only.
  std::vector<T*> live;
  for (const Handle<T>& handle : seen) {
    T* thing = handle.get();
    if (thing != nullptr && (!activeOnly || thing->gameObject().activeInHierarchy())) {
      live.push_back(thing);
    }
  }
  return live;
}

// Each source may be missing by itself, and the view then keeps its defaults. Flags such as
// hasPlayer and hasBalance let a reader tell a missing value from a real zero.
void ReadPlayer(const BotSight& sight, BotView& view) {
  const std::vector<Player*> players = Live(sight.players);
  if (players.empty()) return;
  const Player* player = players.front();
  view.hasPlayer = true;
  view.hasControl = player->control();
  view.isWalking = player->move;
  view.position = player->transform().position();
  view.carryCapacity = player->capacity;
  if (const Carrier* carrier = player->carrier.get()) view.carried = carrier->count();
  if (const Instance* instance = Instance::Singleton.get()) {
    view.hold = instance->FishList();
    view.holdCapacity = instance->catcher().capacity();
  }
  const GameManager* hub = GameManager::Singleton.get();
  if (hub == nullptr) return;
  if (const MoneyManager* money = hub->money.get()) {
    view.hasBalance = true;
    view.balance = money->money;
  }
  if (const UiGroup* panel = hub->upgradesUI.get()) view.panelOpen = panel->isInteractable;
}

// Counters must be read first: their stacks are remembered so that the pass over all stacks can
// leave them out. Otherwise a counter's stack could also be listed as a drop or an output.
void ReadStations(const BotSight& sight, BotView& view) {
  std::vector<const Stack*> counterStacks;
  for (const Service* service : Live(sight.counters)) {
    const Stack* stack = service->stack.get();
    // A counter without an active stack is skipped whole, customers included.
    if (stack == nullptr || !stack->gameObject().activeInHierarchy()) continue;
    counterStacks.push_back(stack);
    const int seated = static_cast<int>(std::count_if(
        service->places.begin(), service->places.end(), [](const auto& p) { return p.taken; }));
    // A meal is under way while the served food is there to eat.
    const int eating = static_cast<int>(
        std::count_if(service->places.begin(), service->places.end(), [](const auto& p) {
          const Customer* customer = p.customer.get();
          return customer != nullptr && customer->product.get() != nullptr;
        }));
    view.counters.push_back({StationOf(*stack), seated, eating});
  }
  for (const Stack* stack : Live(sight.stacks)) {
    if (std::find(counterStacks.begin(), counterStacks.end(), stack) != counterStacks.end()) {
      continue;
    }
    // Two separate tests, so a stack with both flags appears in both lists.
    if (stack->backpack) view.drops.push_back(StationOf(*stack));
    if (stack->take) view.outputs.push_back(StationOf(*stack));
  }
  for (const SushiTable* table : Live(sight.tables)) {
    const Stack* input = table->input.get();
    const Stack* output = table->output.get();
    // A table without an input counts as having nothing waiting, and one without an output as not
    // full.
    view.kitchens.push_back({table->gameObject().name(), input != nullptr ? input->count() : 0,
                             output != nullptr && output->IsFull(0)});
  }
  for (const MoneyStack* pile : Live(sight.piles)) {
    BotView::Pile seen{pile->gameObject().name(), {}};
    for (const Handle<Money>& bundle : pile->list) {
      const Money* money = bundle.get();
      if (money != nullptr && money->gameObject().activeInHierarchy()) {
        seen.bundles.push_back(money->transform().position());
      }
    }
    // A pile with no active bundle is left out, so each pile in the view has at least one position
    // to walk to.
    if (!seen.bundles.empty()) view.piles.push_back(std::move(seen));
  }
  for (const Interactive* zone : Live(sight.zones)) {
    // With several active dive zones, the last one found is kept.
    if (zone->eventTag == kBotDiveEvent) view.diveZone = zone->transform().position();
  }
}

void ReadPurchases(const BotSight& sight, BotView& view) {
  // Inactive fields are read too, because completion depends on all of them, including those not
  // shown yet.
  for (const PaymentField* field : Live(sight.fields, false)) {
    const bool shown = field->gameObject().activeInHierarchy();
    // What is left to pay, never below zero: a cost of 500 with 120 paid leaves 380. The flag
    // after it is true only for a field that is visible, switched on and not yet bought.
    view.fields.push_back({field->gameObject().name(), field->transform().position(),
                           std::max(0, field->cost - field->paidCash()),
                           shown && field->state() && !field->purchased(), field->purchased()});
  }
  const std::vector<UpgradeManager*> managers = Live(sight.upgrades, false);
  if (managers.empty()) return;
  const UpgradeManager& upgrades = *managers.front();
  const auto add = [&view](const Card* card, const char* kind, const char* control) {
    if (card == nullptr) return;
    view.cards.push_back({kind, control, card->level(), card->max(), card->cost(),
                          card->Available(), card->IsBelowMax()});
    // A maximum of zero is taken to mean the card's levels are not there yet. One card with a real
    // maximum is enough to set the flag.
    if (card->max() > 0) view.cardsKnown = true;
  };
  add(upgrades.speed.get(), "speed", UpgradeManager::kSpeedControl);
  add(upgrades.capacity.get(), "capacity", UpgradeManager::kCapacityControl);
  add(upgrades.dive.get(), "dive", UpgradeManager::kDiveControl);
}

void ReadTutorial(BotView& view) {
  const TutorialManager* tutorial = TutorialManager::Instance.get();
  // A negative step means no target. It must be ruled out before the cast below, which would turn
  // it into a huge index.
  if (tutorial == nullptr || tutorial->step < 0) return;
  const auto step = static_cast<std::size_t>(tutorial->step);
  if (step >= tutorial->contentOrder.size()) return;
  if (const GameObject* target = tutorial->contentOrder[step].targetObject.get()) {
    view.tutorialTarget = target->name();
  }
}

void ReadWater(const BotSight& sight, BotView& view) {
  // The fisher's list holds the fish still free to catch; a grabbed one leaves it.
  for (const Fisher* fisher : Live(sight.fishers)) {
    for (const Handle<Fish>& entry : fisher->fishInScene) {
      if (const Fish* fish = entry.get()) view.fish.push_back(fish->transform().position());
    }
  }
  for (const UnderwaterTutorial* hint : Live(sight.hints)) {
    const GameObject* box = hint->tutorialBox.get();
    // Half size is the threshold, so a box still growing counts as shown once it passes 0.5.
    if (box != nullptr && box->transform().localScale().x > kHintShownScale) view.hintShown = true;
  }
}

}  // namespace

BotView BotView::Read(Engine& engine, const BotSight& sight) {
  BotView view;
  view.scene = engine.scenes().activeName();
  ReadPlayer(sight, view);
  ReadStations(sight, view);
  ReadPurchases(sight, view);
  ReadTutorial(view);
  ReadWater(sight, view);
  return view;
}

// The first match in list order wins. A drop without a type accepts any fish, so it is chosen over
// a typed one listed after it.
const BotView::Station* BotView::DropFor(const FishObject& kind) const {
  for (const Station& drop : drops) {
    if (drop.type == nullptr || drop.type == kind.product) return &drop;
  }
  return nullptr;
}

// Counts the fish whose drop is not full, without setting them against the places left: three fish
// for a drop with one free place count as three.
int BotView::DroppableFish() const {
  int count = 0;
  for (const FishObject* caught : hold) {
    const Station* drop = caught != nullptr ? DropFor(*caught) : nullptr;
    if (drop != nullptr && !drop->IsFull()) ++count;
  }
  return count;
}

// A test over an empty list passes, so without cardsKnown a view that has read no cards would look
// finished. An empty list of fields does count as done.
bool BotView::IsComplete() const {
  const bool fieldsDone =
      std::all_of(fields.begin(), fields.end(), [](const Field& field) { return field.purchased; });
  const bool cardsDone =
      std::all_of(cards.begin(), cards.end(), [](const Card& card) { return !card.belowMax; });
  return cardsKnown && fieldsDone && cardsDone;
}

}  // namespace sushi
