/*
 * Turns one look at the game into the next thing the bot should do: wait, press a named control,
 * walk to a spot or swim. Decide branches on the scene; ashore it tries rules in a fixed order and
 * takes the first that yields an intent, so the order is the bot's priority. Two things carry over
 * between calls: the last intent, which lets a walk go on, and the times until which targets are
 * blocked. Nothing here acts on the game: Bot steers or presses by the returned intent, and calls
 * Block when steering fails or standing at a station changes nothing.
 */
#include "app/bot/bot_brain.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "app/stick_steering.h"
#include "content/scenes/game_content.h"
#include "content/scenes/water_scene.h"

namespace sushi {

namespace {

using Job = BotIntent::Job;

// Returns a pointer into `stations`, good only as long as that view lives, or null when no station
// has the name. Intents therefore keep names, not pointers, from one look to the next.
const BotView::Station* FindStation(const std::vector<BotView::Station>& stations,
                                    const std::string& name) {
  for (const BotView::Station& station : stations) {
    if (station.name == name) return &station;
  }
  return nullptr;
}

const BotView::Counter* FindCounter(const BotView& view, const std::string& name) {
  for (const BotView::Counter& counter : view.counters) {
    if (counter.stack.name == name) return &counter;
  }
  return nullptr;
}

const BotView::Field* FindField(const BotView& view, const std::string& name) {
  for (const BotView::Field& field : view.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// The room the counters still have for sushi.
int CounterRoom(const BotView& view) {
  int room = 0;
  for (const BotView::Counter& counter : view.counters) {
    // Clamped per counter, so one above its limit takes no room from the others: with limits of 10
    // and counts of 12 and 7 the room is 3, not 1.
    room += std::max(0, counter.stack.limit - counter.stack.count);
  }
  return room;
}

// Whether customers sit with nothing to eat at a counter other than `counter`.
bool OthersWait(const BotView& view, const BotView::Counter& counter) {
  // Counters are told apart by address, so `counter` must be an element of `view.counters`; a copy
  // would count as another counter.
  return std::any_of(view.counters.begin(), view.counters.end(), [&](const BotView::Counter& c) {
    return &c != &counter && c.seated > c.stack.count && !c.stack.IsFull();
  });
}

int HoldFor(const BotView& view, const BotView::Station& drop) {
  int count = 0;
  for (const FishObject* fish : view.hold) {
    // Matches by address too: `drop` must be the station object that DropFor returns, not a copy.
    if (fish != nullptr && view.DropFor(*fish) == &drop) ++count;
  }
  return count;
}

BotIntent Wait(std::string task) {
  BotIntent intent;
  intent.task = std::move(task);
  return intent;
}

BotIntent Press(const std::string& control, std::string task) {
  BotIntent intent;
  intent.kind = BotIntent::Kind::Press;
  intent.control = control;
  intent.task = std::move(task);
  return intent;
}

}  // namespace

// The result is kept in `current_` as well as returned, since Continue reads it at the next look.
// A wait, a press or a swim overwrites a walk, which then has to be chosen afresh.
BotIntent BotBrain::Decide(const BotView& view, double now) {
  if (!view.hasPlayer) {
    current_ = Wait("waits for the scene to start");
  } else if (view.scene == "Game") {
    current_ = DecideOnLand(view, now);
  } else {
    current_ = DecideUnderWater(view);
  }
  return current_;
}

void BotBrain::Block(const std::string& target, double now) {
  // Blocking a target again overwrites its entry, so the full time starts over from `now`.
  blockedUntil_[target] = now + kBlockedSeconds;
  current_ = BotIntent();
}

bool BotBrain::IsBlocked(const std::string& target, double now) const {
  const auto found = blockedUntil_.find(target);
  // Expired entries stay in the map and simply compare as past; a target is free again from the
  // exact moment stored.
  return found != blockedUntil_.end() && found->second > now;
}

// `target` is the key that Block and Continue look up later, so it has to be the name the rules
// check with IsBlocked. `spot` is a snapshot from this look.
BotIntent BotBrain::Walk(Job job, const std::string& target, glm::vec3 spot,
                         std::string task) const {
  BotIntent intent;
  intent.kind = BotIntent::Kind::Walk;
  intent.job = job;
  intent.spot = spot;
  intent.target = target;
  intent.task = std::move(task);
  return intent;
}

BotIntent BotBrain::DecideOnLand(const BotView& view, double now) {
  if (!view.hasControl) return Wait("waits for the player's control (a dive, a return, a flight)");
  if (view.panelOpen) {
    // One press per look: each card is chosen with the balance and prices of that look, and the
    // panel closes once no card can be bought or a field goes first.
    const BotView::Card* card = CardToBuy(view);
    if (card == nullptr) return Press(kCloseUpgradesControl, "closes the upgrades");
    return Press(card->control, fmt::format("buys the {} card (${})", card->kind, card->cost));
  }
  using Rule = std::optional<BotIntent> (BotBrain::*)(const BotView&, double) const;
  // The catch comes off first, then paying: fish in the hold and money on hand earn nothing
  // while they wait, and the kitchen cuts the fish while the bot pays.
  if (std::optional<BotIntent> drop = DropFish(view, now)) return *drop;
  if (std::optional<BotIntent> buy = Buy(view)) return *buy;
  // Continue leads, so a walk is not given up at each look for a target that has just become more
  // attractive. Part payment comes last, when there is no other work.
  static constexpr Rule kRules[] = {
      &BotBrain::Continue,  &BotBrain::PickUpMoney, &BotBrain::CarrySushi,  &BotBrain::DropFish,
      &BotBrain::TakeSushi, &BotBrain::Dive,        &BotBrain::PayWhatItHas};
  for (const Rule rule : kRules) {
    if (std::optional<BotIntent> intent = (this->*rule)(view, now)) return *intent;
  }
  return Wait("waits for the kitchen and the customers");
}

BotIntent BotBrain::DecideUnderWater(const BotView& view) const {
  if (view.hintShown) return Press(kCloseHintControl, "closes the hint");
  if (!view.hasControl || view.fish.empty()) return Wait("waits to be pulled up");
  // The check for an empty list above makes it valid to dereference the result. The nearest fish
  // is chosen anew at each look, as Continue takes up walks only.
  const auto nearest =
      std::min_element(view.fish.begin(), view.fish.end(), [&view](glm::vec3 a, glm::vec3 b) {
        return StickSteering::Flat(a - view.position) < StickSteering::Flat(b - view.position);
      });
  BotIntent intent;
  intent.kind = BotIntent::Kind::Swim;
  intent.spot = *nearest;
  intent.task = "swims toward the nearest fish";
  return intent;
}

// The task in hand goes on while standing there still does something.
std::optional<BotIntent> BotBrain::Continue(const BotView& view, double now) const {
  if (current_.kind != BotIntent::Kind::Walk || IsBlocked(current_.target, now)) return {};
  bool goesOn = false;
  switch (current_.job) {
    // Stays until the output is empty or the hands are full, without asking again about room at
    // the counters as TakeSushi does.
    case Job::Take: {
      const BotView::Station* output = FindStation(view.outputs, current_.target);
      goesOn = output != nullptr && output->count > 0 && view.carried < view.carryCapacity;
      break;
    }
    case Job::Put: {
      // Once this counter's seated customers have theirs, the rest goes where others wait.
      const BotView::Counter* counter = FindCounter(view, current_.target);
      // With 3 seated and 2 on the stack the bot stays. At 3 on the stack it leaves if another
      // counter with room has more seated than sushi, and otherwise goes on filling this one.
      goesOn = counter != nullptr && view.carried > 0 && !counter->stack.IsFull() &&
               (counter->stack.count < counter->seated || !OthersWait(view, *counter));
      break;
    }
    case Job::Drop: {
      const BotView::Station* drop = FindStation(view.drops, current_.target);
      goesOn = drop != nullptr && !drop->IsFull() && HoldFor(view, *drop) > 0;
      break;
    }
    case Job::Pay: {
      const BotView::Field* field = FindField(view, current_.target);
      goesOn = field != nullptr && field->available && view.balance > 0;
      break;
    }
    case Job::Dive:
      goesOn = view.carried == 0 && static_cast<int>(view.hold.size()) < view.holdCapacity;
      break;
    // Picking up money ends here, so PickUpMoney finds the nearest bundle anew at each look.
    default:
      break;
  }
  if (!goesOn) return {};
  return current_;
}

// The field the bot can pay for now, when it goes before every card.
const BotView::Field* BotBrain::FieldToBuy(const BotView& view) const {
  const BotView::Field* field = BestField(view);
  if (field == nullptr || field->remaining > view.balance) return nullptr;
  const BotView::Card* card = CheapestCard(view, true);
  const bool tutorialField = field->name == view.tutorialTarget;
  // On a tie the card wins. With a balance of 300 and a field needing 200, a card at 150 goes
  // first, while one at 250 leaves the field first. The tutorial's field beats any card.
  return card == nullptr || tutorialField || field->remaining < card->cost ? field : nullptr;
}

// The card the bot can buy now, when it goes before every field.
const BotView::Card* BotBrain::CardToBuy(const BotView& view) const {
  // Asking FieldToBuy first means a field and a card are never both chosen for the same view.
  return FieldToBuy(view) == nullptr ? CheapestCard(view, true) : nullptr;
}

std::optional<BotIntent> BotBrain::Buy(const BotView& view) const {
  const BotView::Field* field = FieldToBuy(view);
  // A person opens the panel once to read the cards' prices.
  const bool cardFirst = !view.cardsKnown || (field == nullptr && CardToBuy(view) != nullptr);
  // Unread cards open the panel even when nothing can be afforded, because FieldToBuy cannot weigh
  // a field against unknown prices.
  if (cardFirst) {
    // A person stops before reaching for the star button.
    if (view.isWalking) return Wait("stops to open the upgrades");
    return Press(kOpenUpgradesControl, view.cardsKnown ? "opens the upgrades to buy a card"
                                                       : "opens the upgrades to read the cards");
  }
  if (field == nullptr) return {};
  return Walk(Job::Pay, field->name, field->spot,
              fmt::format("pays ${} into {}", field->remaining, field->name));
}

std::optional<BotIntent> BotBrain::PickUpMoney(const BotView& view, double now) const {
  std::optional<BotIntent> best;
  float nearest = std::numeric_limits<float>::max();
  for (const BotView::Pile& pile : view.piles) {
    // A block covers the whole pile, since the intent's target is the pile's name while its spot
    // is a single bundle.
    if (IsBlocked(pile.name, now)) continue;
    for (const glm::vec3 bundle : pile.bundles) {
      const float distance = StickSteering::Flat(bundle - view.position);
      if (distance >= nearest) continue;
      nearest = distance;
      best = Walk(Job::Money, pile.name, bundle, "picks up money at " + pile.name);
    }
  }
  return best;
}

std::optional<BotIntent> BotBrain::CarrySushi(const BotView& view, double now) const {
  if (view.carried == 0) return {};
  const BotView::Counter* best = nullptr;
  int bestNeed = std::numeric_limits<int>::min();
  float bestDistance = 0.0f;
  for (const BotView::Counter& counter : view.counters) {
    if (counter.stack.IsFull() || IsBlocked(counter.stack.name, now)) continue;
    // The seated customers that find nothing on the stack come first.
    const int need = counter.seated - counter.stack.count;
    const float distance = StickSteering::Flat(counter.stack.spot - view.position);
    if (need > bestNeed || (need == bestNeed && distance < bestDistance)) {
      best = &counter;
      bestNeed = need;
      bestDistance = distance;
    }
  }
  if (best == nullptr) return {};
  return Walk(Job::Put, best->stack.name, best->stack.spot, "carries sushi to " + best->stack.name);
}

std::optional<BotIntent> BotBrain::DropFish(const BotView& view, double now) const {
  // Goes by the order of the hold, not by distance: the first fish whose station has room and is
  // not blocked decides.
  for (const FishObject* fish : view.hold) {
    const BotView::Station* drop = fish != nullptr ? view.DropFor(*fish) : nullptr;
    if (drop == nullptr || drop->IsFull() || IsBlocked(drop->name, now)) continue;
    return Walk(Job::Drop, drop->name, drop->spot, "drops fish at " + drop->name);
  }
  return {};
}

std::optional<BotIntent> BotBrain::TakeSushi(const BotView& view, double now) const {
  // Sushi is fetched only if the counters have room beyond what is carried: with room for 3 and 3
  // in hand, none is taken.
  if (view.carried >= view.carryCapacity || CounterRoom(view) <= view.carried) return {};
  const BotView::Station* best = nullptr;
  for (const BotView::Station& output : view.outputs) {
    if (output.count == 0 || IsBlocked(output.name, now)) continue;
    if (best == nullptr || output.count > best->count) best = &output;
  }
  if (best == nullptr) return {};
  return Walk(Job::Take, best->name, best->spot, "takes sushi from " + best->name);
}

std::optional<BotIntent> BotBrain::Dive(const BotView& view, double now) const {
  if (!view.diveZone || view.carried > 0 || IsBlocked("dive zone", now)) return {};
  // Fish that can still be dropped keep the bot ashore, even when DropFish passed them over
  // because their station is blocked.
  if (static_cast<int>(view.hold.size()) >= view.holdCapacity || view.DroppableFish() > 0)
    return {};
  const bool kitchenNeedsFish = std::any_of(view.drops.begin(), view.drops.end(),
                                            [](const BotView::Station& d) { return !d.IsFull(); });
  if (!kitchenNeedsFish) return {};
  return Walk(Job::Dive, "dive zone", *view.diveZone, "dives for fish");
}

std::optional<BotIntent> BotBrain::PayWhatItHas(const BotView& view, double now) const {
  // A card still on sale, even one too dear for now, stops part payments, so the money is saved
  // for it. With 40 on hand and 500 left on a field, a card at 60 means saving; with no card, the
  // 40 goes into the field.
  if (view.balance <= 0 || CheapestCard(view, false) != nullptr) return {};
  const BotView::Field* field = BestField(view);
  if (field == nullptr || IsBlocked(field->name, now)) return {};
  return Walk(Job::Pay, field->name, field->spot,
              fmt::format("pays what it has into {} (${} left)", field->name, field->remaining));
}

// The field the tutorial points at, else the cheapest one open for payment.
const BotView::Field* BotBrain::BestField(const BotView& view) const {
  const BotView::Field* best = nullptr;
  for (const BotView::Field& field : view.fields) {
    if (!field.available) continue;
    // Checked after availability, so a tutorial field that is not open yet does not hold back the
    // others.
    if (field.name == view.tutorialTarget) return &field;
    // Compares what is left to pay, so a partly paid field with 50 left beats an untouched one at
    // 80.
    if (best == nullptr || field.remaining < best->remaining) best = &field;
  }
  return best;
}

// With `affordableOnly` it finds what can be bought now; without it, what is worth saving for.
// Null means no card qualifies.
const BotView::Card* BotBrain::CheapestCard(const BotView& view, bool affordableOnly) const {
  const BotView::Card* best = nullptr;
  for (const BotView::Card& card : view.cards) {
    if (!card.available || !card.belowMax) continue;
    if (affordableOnly && card.cost > view.balance) continue;
    if (best == nullptr || card.cost < best->cost) best = &card;
  }
  return best;
}

std::string BotBrain::WaitsFor(const BotView& view) const {
  const BotView::Field* field = BestField(view);
  const BotView::Card* card = CheapestCard(view, false);
  std::string text;
  if (field != nullptr) {
    text = fmt::format("money for {} (${} left, ${} on hand)", field->name, field->remaining,
                       view.balance);
  }
  if (card != nullptr) {
    if (!text.empty()) text += " or ";
    text += fmt::format("money for the {} card (${}, ${} on hand)", card->kind, card->cost,
                        view.balance);
  }
  // Keeps the text from being empty, so the stall report has something to print.
  if (text.empty()) text = "something to buy: no field is open and no card can be bought";
  return text;
}

}  // namespace sushi
