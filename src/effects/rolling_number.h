#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class UiText;

// A number on a label that rolls to each new value over `rollSeconds` instead of jumping: the
// balance on screen. Only the shown digits roll; whoever keeps the value keeps it exact. The
// first value it is given shows at once, so a scene starts on its balance, not on a roll to it.
// Idle between rolls.
class RollingNumber : public Component {
 public:
  // Designer values.
  float rollSeconds = 0.5f;
  Handle<UiText> label;

  // Rolls from the number showing now to `value`; the first call shows `value` at once.
  void RollTo(int value);
  // Shows `value` at once, ending a roll.
  void Snap(int value);

  int shown() const { return shown_; }
  int target() const { return to_; }
  bool IsRolling() const { return isRolling_; }

  void Update() override;

 private:
  void Write(int value);

  bool hasValue_ = false;
  bool isRolling_ = false;
  int from_ = 0;
  int to_ = 0;
  int shown_ = 0;
  double startedAt_ = 0.0;
};

}  // namespace sushi
