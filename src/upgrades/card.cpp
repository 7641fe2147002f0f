/*
 * Shows one upgrade's level, price and lock, and judges whether that price can be paid now. Upd
 * stores the values first, and the other methods work from those copies together with the live
 * balance, which is looked up through the hub when needed. ShowPrice can therefore run by itself
 * when just the money changes, while the texts and the lock wait for the next Upd.
 */
#include "upgrades/card.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/ui/refusal_flash.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

const MoneyManager* Balance() {
  const GameManager* hub = GameManager::Singleton.get();
  return hub != nullptr ? hub->money.get() : nullptr;
}

}  // namespace

// With lvl 2 and max 3 the label reads "Level 3" and the price "MAX", since 2 + 1 is not below 3.
void Card::Upd(int lvl, int max, int cost) {
  level_ = lvl;
  _cst = cost;
  max_ = max;
  if (UiText* label = _level.get()) label->text = fmt::format("Level {0}", SaturatingAdd(lvl, 1));
  if (UiText* label = _cost.get()) label->text = IsBelowMax() ? fmt::format("${0}", cost) : "MAX";
  if (UiGroup* lock = lockGroup.get()) {
    // A card at its last level is never shown locked.
    const bool locked = IsBelowMax() && !Available();
    engine().tweens().Fade(*lock, locked ? 1.0f : 0.0f, kLockFadeSeconds);
  }
  if (UiText* hint = _lockHint.get()) hint->text = MissingLevels();
  ShowPrice();
}

void Card::ShowPrice() {
  if (UiImage* box = _price.get()) box->color = !IsBelowMax() || Affordable() ? buyColor : dimColor;
}

std::string Card::MissingLevels() const {
  if (level_ < 0) return "";
  const auto index = static_cast<std::size_t>(level_);
  // With three entries, level 2 gives 2 + 1 >= 3 and no text. Available() draws the same line, so
  // the hint and the lock agree.
  if (index + 1 >= levelRequirements.size()) return "";
  std::string missing;
  for (const Requirement& requirement : levelRequirements[index].upgrade) {
    if (requirement.done()) continue;
    const Card* other = requirement.card.get();
    const std::string name = other != nullptr ? other->title : "";
    missing += fmt::format("{0}{1} level {2}", missing.empty() ? "Needs " : " and ", name,
                           SaturatingAdd(requirement.level, 1));
  }
  return missing;
}

void Card::Refuse() {
  if (RefusalFlash* felt = flash.get()) felt->Play();
  UiText* line = _reason.get();
  if (line == nullptr) return;
  const MoneyManager* balance = Balance();
  // Only a short balance gets words: the lock has its own, and "MAX" says it all.
  if (!IsBelowMax() || !Available() || balance == nullptr || balance->money >= _cst) return;
  // Widened before the subtraction, so a large price against a negative balance cannot overflow an
  // int. Price 50 with 30 held gives "Need $20".
  line->text = fmt::format("Need ${0}", static_cast<long long>(_cst) - balance->money);
  // Ends the countdown of an earlier refusal, which would otherwise clear the new text too soon.
  StopAllRoutines();
  StartRoutine(HideReasonLater());
}

std::string Card::reason() const {
  const UiText* line = _reason.get();
  return line != nullptr ? line->text : "";
}

Routine Card::HideReasonLater() {
  co_await WaitSeconds{kReasonSeconds};
  if (UiText* line = _reason.get()) line->text.clear();
}

bool Card::Available() const {
  // A negative level (a hand-edited save) has no entry to consult.
  if (level_ < 0) return true;
  const auto index = static_cast<std::size_t>(level_);
  if (index + 1 < levelRequirements.size()) return levelRequirements[index].done();
  return true;
}

bool Card::Affordable() const {
  if (!IsBelowMax() || !Available()) return false;
  const MoneyManager* balance = Balance();
  return balance != nullptr && balance->money >= _cst;
}

}  // namespace sushi
