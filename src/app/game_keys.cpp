/*
 * Builds the table of save keys that a level's game reads, marked as whole numbers or floats, and
 * judges a key and its value against it. The constructor fills the table through Add, taking names
 * from the game's own constants and key functions. Problem then looks a key up, compares the kind
 * of number, and passes a key it cannot find to Unknown, which words the message. The table does
 * not change after construction.
 */
#include "app/game_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "actors/player.h"
#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "content/looks/mute_button.h"
#include "economy/money_manager.h"
#include "economy/payment_field.h"
#include "platform/debug_log.h"
#include "platform/store/memory_store.h"
#include "tutorial/money_goal.h"
#include "tutorial/tutorial_trigger.h"
#include "tutorial/underwater_tutorial.h"
#include "tutorial/upgrades_tip.h"
#include "upgrades/catcher_upgrades.h"

namespace sushi {

namespace {

// A key quoted in a message is cut to this many bytes.
constexpr std::size_t kMaxQuotedKey = 80;

// A family of keys with a number in them ("purchase{id}"), as the game's own key function makes
// them: what stands before and after the number.
struct KeyPattern {
  std::string before;
  std::string after;
  std::string placeholder;

  // Calls the key function with the sample and cuts the result around it: "purchase918273645"
  // leaves "purchase" before and nothing after. The function must write its number in plain
  // decimal digits, or there is no place to cut.
  template <class KeyOf>
  static KeyPattern Of(KeyOf keyOf, std::string placeholder) {
    // A number no key's own letters hold, so that it splits the key where the number goes.
    constexpr int kSample = 918273645;
    const std::string key = keyOf(kSample);
    const std::string number = std::to_string(kSample);
    const std::size_t at = key.find(number);
    return {key.substr(0, at), key.substr(at + number.size()), std::move(placeholder)};
  }
  // The number in `key`, when the key is of this family.
  std::optional<long long> NumberIn(std::string_view key) const {
    // The key must be longer than both ends together: this leaves at least one digit and keeps the
    // ends from overlapping in a short key.
    if (key.size() <= before.size() + after.size() || key.substr(0, before.size()) != before ||
        key.substr(key.size() - after.size()) != after) {
      return std::nullopt;
    }
    const std::string_view digits =
        key.substr(before.size(), key.size() - before.size() - after.size());
    // Nine digits at most keep the sum below from overflowing. "0" passes but "07" does not, as a
    // plain decimal number has no leading zero.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    long long number = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return number;
  }
  std::string Shown() const { return fmt::format("\"{}{}{}\"", before, placeholder, after); }
};

// The order counts: Unknown picks these patterns by index for its message.
std::vector<KeyPattern> FieldPatterns() {
  return {KeyPattern::Of(PaymentField::PurchaseKey, "{id}"),
          KeyPattern::Of(PaymentField::PaymentKey, "{id}")};
}
std::vector<KeyPattern> StepPatterns() {
  return {KeyPattern::Of(MoneyGoal::GoalKey, "{N}"),
          KeyPattern::Of(TutorialTrigger::ZoneKey, "{N}")};
}

}  // namespace

GameKeys::GameKeys(const LevelData& level) {
  Add(MoneyManager::kMoneyKey, false);
  // The catcher's levels, as the upgrades save them.
  MemoryStore levels;
  // The upgrades save into a throwaway store and the observer adds each integer key they write, so
  // their key names need no second list here.
  levels.SetObserver({.onSetInt = [this](std::string_view key, int) { Add(key, false); }});
  CatcherUpgrades{}.Save(levels);
  // The only keys entered as floats.
  for (const char* key : {Player::kPositionX, Player::kPositionY, Player::kPositionZ}) {
    Add(key, true);
  }
  Add(UnderwaterTutorial::kShownKey, false);
  Add(UpgradesTip::kDoneKey, false);
  Add(MuteButton::kSaveKey, false);
  for (const LayoutEntry& entry : level.layout.entries) {
    if (entry.kind->name != "paymentField") continue;
    const int id = entry.Values<PaymentFieldValues>().saveId;
    fieldIds_.push_back(id);
    Add(PaymentField::PurchaseKey(id), false, false);
    Add(PaymentField::PaymentKey(id), false, false);
  }
  // Sorted so that messages name the ids in rising order, whatever the layout's order.
  std::sort(fieldIds_.begin(), fieldIds_.end());
  steps_ = static_cast<int>(level.tutorial.steps.size());
  for (int step = 0; step < steps_; ++step) {
    Add(MoneyGoal::GoalKey(step), false, false);
    Add(TutorialTrigger::ZoneKey(step), false, false);
  }
}

std::string GameKeys::Problem(const std::string& key, const std::variant<int, float>& value) const {
  const auto found = kinds_.find(key);
  if (found == kinds_.end()) return Unknown(key);
  const bool isFloat = std::holds_alternative<float>(value);
  if (found->second && !isFloat) {
    return fmt::format("the game reads a float here: write {}.0", std::get<int>(value));
  }
  if (!found->second && isFloat) return "the game reads a whole number here";
  return "";
}

// The first kind given for a key stays: emplace leaves an existing entry alone, and a repeated key
// is not listed twice.
void GameKeys::Add(std::string_view key, bool isFloat, bool listed) {
  if (kinds_.emplace(std::string(key), isFloat).second && listed) listed_.emplace_back(key);
}

// Runs only for keys missing from kinds_, so a number that fits a family is one the level lacks.
// The families are tried first to blame the number and not the whole key: with fields 1 and 2, a
// purchase key for 5 is answered with "their ids: 1, 2".
std::string GameKeys::Unknown(const std::string& key) const {
  for (const KeyPattern& pattern : FieldPatterns()) {
    if (const auto id = pattern.NumberIn(key)) {
      return fmt::format("no payment field of the level has save id {} (their ids: {})", *id,
                         FieldIds());
    }
  }
  for (const KeyPattern& pattern : StepPatterns()) {
    if (const auto step = pattern.NumberIn(key)) {
      return fmt::format("the level's tutorial has no step {} (its steps: {})", *step, Steps());
    }
  }
  std::string known;
  for (const std::string& each : listed_) known += fmt::format("\"{}\", ", each);
  return fmt::format(
      "no part of the game reads the key \"{}\" (the game reads {}{} and {} for a payment "
      "field's save id (the level's: {}), {} and {} for a tutorial step (the level's: {}))",
      PrintableText(key, kMaxQuotedKey), known, FieldPatterns()[0].Shown(),
      FieldPatterns()[1].Shown(), FieldIds(), StepPatterns()[0].Shown(), StepPatterns()[1].Shown(),
      Steps());
}

std::string GameKeys::FieldIds() const {
  if (fieldIds_.empty()) return "none";
  std::string ids;
  for (const int id : fieldIds_) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  return ids;
}

std::string GameKeys::Steps() const {
  if (steps_ == 0) return "none";
  // Steps count from 0, so three of them read "0 to 2".
  return steps_ == 1 ? "0" : fmt::format("0 to {}", steps_ - 1);
}

}  // namespace sushi
