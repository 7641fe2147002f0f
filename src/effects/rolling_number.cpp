#include "effects/rolling_number.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/engine.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_text.h"

namespace sushi {

void RollingNumber::RollTo(int value) {
  if (!hasValue_ || rollSeconds <= 0.0f) {
    Snap(value);
    return;
  }
  from_ = shown_;
  to_ = value;
  startedAt_ = engine().clock().time();
  isRolling_ = from_ != to_;
  // Whoever set the label's exact value this frame is answered with what shows.
  Write(shown_);
}

void RollingNumber::Snap(int value) {
  hasValue_ = true;
  isRolling_ = false;
  from_ = value;
  to_ = value;
  Write(value);
}

void RollingNumber::Update() {
  if (!isRolling_) return;
  const double t = (engine().clock().time() - startedAt_) / static_cast<double>(rollSeconds);
  if (t >= 1.0) {
    Snap(to_);
    return;
  }
  // Fast at first, settling on the value: the last digits tick over as it lands.
  const double eased = static_cast<double>(Evaluate(Ease::OutQuad, static_cast<float>(t)));
  const double value = static_cast<double>(from_) + (static_cast<double>(to_) - from_) * eased;
  Write(static_cast<int>(std::lround(value)));
}

void RollingNumber::Write(int value) {
  shown_ = value;
  UiText* text = label.get();
  if (text == nullptr) return;
  text->text.clear();
  fmt::format_to(std::back_inserter(text->text), "{0}", value);
}

}  // namespace sushi
