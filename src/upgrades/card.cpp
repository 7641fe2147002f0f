#include "upgrades/card.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"

namespace sushi {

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
  const GameManager* hub = GameManager::Singleton.get();
  const MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  return balance != nullptr && balance->money >= _cst;
}

}  // namespace sushi
