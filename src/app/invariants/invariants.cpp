/*
 * Compares each frame's tally with what earlier frames led to expect, and returns the values that
 * disagree, or an empty string. The invariants keep running sums and marks between calls, so they
 * need the tallies in order and without gaps: a skipped one would lose its events. Those that
 * count money or goods take their starting point from the first frame with a balance.
 */
#include "app/invariants/invariants.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/money_manager.h"

namespace sushi {

// Works out what landed since the base: the change in balance plus what was spent. That may not
// exceed the cash picked up, nor fall short of it by more than the notes in flight. From 100 to
// 130 with 20 paid into fields, 50 landed; six pickups of 10 with one note in the air allow 50 to
// 60.
std::string BalanceInvariant::Check(const GameTally& now) {
  if (!now.hasBalance || now.cheats) {
    counting_ = false;
    return {};
  }
  if (now.balance < 0 || now.balance > MoneyManager::kMaxMoney) {
    return fmt::format("the balance is {0}, outside 0..{1}", now.balance, MoneyManager::kMaxMoney);
  }
  if (!counting_ || now.activation != activation_) {
    counting_ = true;
    activation_ = now.activation;
    base_ = now.balance;
    fieldsBase_ = now.fieldsPaid;
    pickedCash_ = 0;
    cardsSpent_ = 0;
    cards_ = now.cards;
    return {};
  }
  pickedCash_ += static_cast<long long>(now.pickups) * now.stackCash;
  for (const auto& [kind, card] : now.cards) {
    const auto before = cards_.find(kind);
    if (before == cards_.end()) continue;
    // The price of the frame before is charged, since the cost may change with the level. Going
    // from level 2 to 3 at an old cost of 50 adds 50.
    cardsSpent_ += static_cast<long long>(std::max(0, card.level - before->second.level)) *
                   before->second.cost;
  }
  cards_ = now.cards;
  const long long intoFields = now.fieldsPaid - fieldsBase_;
  const long long landed = now.balance - base_ + intoFields + cardsSpent_;
  const long long inAir = static_cast<long long>(now.notesInFlight) * now.stackCash;
  // At the top, landing cash is cut off: less may land than was picked up.
  const bool atTop = now.balance == MoneyManager::kMaxMoney;
  if (landed > pickedCash_ || (landed < pickedCash_ - inAir && !atTop)) {
    return fmt::format(
        "the balance went from {0} to {1} with {2} paid into fields and {3} for cards, so {4} "
        "landed from pickups, but {5} was picked up and at most {6} is in the air",
        base_, now.balance, intoFields, cardsSpent_, landed, pickedCash_, inAir);
  }
  // The count starts again from the top.
  if (atTop) counting_ = false;
  return {};
}

// Serving only moves a product from the counted places to a customer, so the sum changes just with
// a catch (one more) and a paid meal (one less): 5 expected, 2 caught and 1 paid leave 6.
std::string FishInvariant::Check(const GameTally& now) {
  if (now.activation != activation_) {
    activation_ = now.activation;
    beforeCustomers_ = 0;
  }
  beforeCustomers_ += now.served - now.paid;
  if (!counting_) {
    if (!now.hasBalance) return {};
    counting_ = true;
    expected_ = now.Items() + beforeCustomers_;
    return {};
  }
  expected_ += now.caught - now.paid;
  // Under water the land's stacks are only in the save: the count is checked on land.
  const long long counted = now.Items() + beforeCustomers_;
  if (!now.hasBalance || counted == expected_) return {};
  const std::string values = fmt::format(
      "{0} fish and products ({1} in the hold, {2} on stacks, {3} carried, {4} flying from "
      "tables, {5} before customers) where catches and meals eaten leave {6}",
      counted, now.hold, now.onStacks, now.carried, now.handOuts, beforeCustomers_, expected_);
  // The real count becomes the expected one, so a single loss is not reported again in later
  // frames.
  expected_ = counted;
  return values;
}

// The expected count runs on through scene changes and frames without a balance; only the
// comparison waits. With 12 expected, 3 paid and 5 picked up, 10 must remain.
std::string MoneyInvariant::Check(const GameTally& now) {
  if (!counting_) {
    if (!now.hasBalance) return {};
    counting_ = true;
    expected_ = now.pileBundles;
    return {};
  }
  expected_ += now.paidBundles - now.pickups;
  if (!now.hasBalance || now.pileBundles == expected_) return {};
  const std::string values = fmt::format(
      "{0} bundles lie on the piles or fly to them where customers' payments and pickups leave "
      "{1}",
      now.pileBundles, expected_);
  expected_ = now.pileBundles;
  return values;
}

std::string ProgressInvariant::Check(const GameTally& now) {
  std::string broken;
  for (const auto& [key, value] : now.progress) {
    const auto [found, first] = highest_.try_emplace(key, value);
    if (first) continue;
    if (value < found->second && broken.empty()) {
      broken = fmt::format("\"{0}\" went back from {1} to {2}", key, found->second, value);
    }
    // The mark never drops, and the loop goes on after a break so that the other keys' marks stay
    // current.
    found->second = std::max(found->second, value);
  }
  return broken;
}

std::string TutorialInvariant::Check(const GameTally& now) {
  std::string broken;
  for (const int step : now.stepsShown) {
    if (std::find(stored_.begin(), stored_.end(), step) != stored_.end()) {
      broken = fmt::format("step {0} was shown though its goal is stored", step);
      break;
    }
  }
  // Replaced only after the loop: a step shown in the same frame that stores its goal is no break.
  stored_ = now.goalsStored;
  return broken;
}

std::string ObjectCountInvariant::Check(const GameTally& now) {
  const double step = now.time - lastTime_;
  // Updated before the early return, or the first warm step would span the whole time before
  // completion.
  lastTime_ = now.time;
  complete_ = complete_ || now.complete;
  if (!complete_) return {};
  SceneCount& count = scenes_[now.scene];
  if (count.warmSeconds < kWarmSeconds) {
    count.warmSeconds += step;
    count.most = std::max(count.most, now.objects);
    return {};
  }
  // A tenth of the peak, but at least kLeastSpare: a peak of 1000 gives 100 or more to spare.
  const std::size_t spare = std::max(kLeastSpare, count.most / 10);
  if (now.objects <= count.most + spare) return {};
  return fmt::format(
      "{0} objects in the {1} scene, more than the {2} it had once warm and {3} to spare",
      now.objects, now.scene, count.most, spare);
}

std::vector<std::unique_ptr<Invariant>> AllInvariants() {
  // The checker goes through them in this order, which decides the one named when several break in
  // one frame.
  std::vector<std::unique_ptr<Invariant>> all;
  all.push_back(std::make_unique<BalanceInvariant>());
  all.push_back(std::make_unique<FishInvariant>());
  all.push_back(std::make_unique<MoneyInvariant>());
  all.push_back(std::make_unique<ProgressInvariant>());
  all.push_back(std::make_unique<TutorialInvariant>());
  all.push_back(std::make_unique<ObjectCountInvariant>());
  return all;
}

}  // namespace sushi
