#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/saturating.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "upgrades/requirement_list.h"

namespace sushi {

class CustomButton;
class RefusalFlash;
class UiButton;
class UiGroup;
class UiImage;
class UiText;

// One card of the upgrades panel: the level it shows, the price of the next level or "MAX", and a
// lock overlay while the other cards have not reached what this level requires, naming the levels
// still missing. The price box wears the buy colour while the balance covers it and is dimmed
// while not; a refused press shakes the card, flashes it red and says why for a moment ("Need $N",
// N what the balance lacks). It holds copies of the catcher's values as of its last refresh; the
// catcher stays the truth.
class Card : public Component {
 public:
  static constexpr float kLockFadeSeconds = 0.25f;
  static constexpr float kReasonSeconds = 1.5f;

  // Designer values.
  // The lock overlay: alpha 1 while locked, 0 otherwise.
  Handle<UiGroup> lockGroup;
  Handle<UiText> _level;
  Handle<UiText> _cost;
  Handle<UiButton> _button;
  Handle<CustomButton> _customButton;
  // Optional: the title other cards' lock texts name this one by; the price box; the line that
  // names the missing levels under the lock; the line that says why a press was refused; the
  // shake and flash of a refused press.
  std::string title;
  Handle<UiImage> _price;
  Handle<UiText> _lockHint;
  Handle<UiText> _reason;
  Handle<RefusalFlash> flash;
  glm::vec4 buyColor{0.3f, 0.66f, 0.32f, 1.0f};
  glm::vec4 dimColor{0.7f, 0.66f, 0.62f, 1.0f};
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
  // The price box in the buy colour when affordable, dimmed below the last level when not (the
  // last level keeps the buy colour: "MAX" is an achievement, not a refusal).
  void ShowPrice();
  // The unmet requirements of the current level, as "Needs Speed level 3"; empty when none.
  std::string MissingLevels() const;
  // A press that bought nothing: the shake and flash, and the reason while the balance is short.
  void Refuse();
  // What the reason line says now; empty when it is put away.
  std::string reason() const;

 private:
  int level_ = 0;
  int _cst = 0;
  int max_ = 0;
  Routine HideReasonLater();
};

}  // namespace sushi
