#pragma once

#include <vector>

#include "core/saturating.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "upgrades/requirement_list.h"

namespace sushi {

class CustomButton;
class UiButton;
class UiGroup;
class UiText;

// One card of the upgrades panel: the level it shows, the price of the next level or "MAX", and a
// lock overlay while the other cards have not reached what this level requires. It holds copies of
// the catcher's values as of its last refresh; the catcher stays the truth.
class Card : public Component {
 public:
  static constexpr float kLockFadeSeconds = 0.25f;

  // Designer values.
  // The lock overlay: alpha 1 while locked, 0 otherwise.
  Handle<UiGroup> lockGroup;
  Handle<UiText> _level;
  Handle<UiText> _cost;
  Handle<UiButton> _button;
  Handle<CustomButton> _customButton;
  // Entry L: what the other cards must have reached before level L can be raised. The last entry
  // is never consulted (see Available).
  std::vector<RequirementList> levelRequirements;

  // The level shown, from 0, the price of the next level and the level maximum, as of the last
  // refresh. A card never refreshed has maximum 0 and cannot be bought.
  int level() const { return level_; }
  int cost() const { return _cst; }
  int max() const { return max_; }
  UiButton* button() const { return _button.get(); }
  CustomButton* customButton() const { return _customButton.get(); }

  // Takes the values, shows "Level {lvl + 1}" and "${cost}" (or "MAX" at the last level) and fades
  // the lock in or out. A stored level may be any int: the shown one stops at the top.
  void Upd(int lvl, int max, int cost);
  // The requirements of the current level are met.
  bool Available() const;
  // Below the last level, available, and the balance covers the price.
  bool Affordable() const;
  // Whether a level below the last can still be bought, whatever the lock and the money.
  bool IsBelowMax() const { return SaturatingAdd(level_, 1) < max_; }

 private:
  int level_ = 0;
  int _cst = 0;
  int max_ = 0;
};

}  // namespace sushi
