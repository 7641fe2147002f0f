#include "effects/rising_numbers.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// Two places closer than this (world units, or pixels on the screen) are one place.
constexpr float kSameWorldPlace = 0.75f;
constexpr float kSameScreenPlace = 24.0f;
// A number on the screen rises this many of its own heights.
constexpr float kScreenRiseHeights = 1.5f;
// The box around the digits, in shares of the font size; a digit is about 0.6 of it wide.
constexpr float kDigitWidth = 0.62f;
constexpr float kBoxPadding = 0.6f;
constexpr float kBoxHeight = 1.3f;

}  // namespace

std::string RisingNumbers::TextOf(int amount) {
  std::string text;
  WriteText(amount, text);
  return text;
}

void RisingNumbers::WriteText(int amount, std::string& text) {
  text.clear();
  fmt::format_to(std::back_inserter(text), "{0}{1}", amount < 0 ? kMinus : "+",
                 std::llabs(static_cast<long long>(amount)));
}

void RisingNumbers::Awake() {
  const int pool = std::max(settings.pool, 0);
  numbers_.resize(static_cast<std::size_t>(pool));
  for (int i = 0; i < pool; ++i) {
    Number& number = numbers_[static_cast<std::size_t>(i)];
    GameObject& root = engine().CreateObject(fmt::format("Rising Number {0}", i), &gameObject());
    UiRect& rect = root.AddComponent<UiRect>();
    UiGroup& group = root.AddComponent<UiGroup>();
    group.isInteractable = false;
    group.blocksInput = false;
    GameObject& box = engine().CreateObject("Box", &root);
    UiRect& boxRect = box.AddComponent<UiRect>();
    boxRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    boxRect.setSizeDelta({0.0f, 0.0f});
    UiImage& back = box.AddComponent<UiImage>();
    back.color = settings.boxColor;
    back.isRaycastTarget = false;
    GameObject& digits = engine().CreateObject("Digits", &root);
    UiRect& digitsRect = digits.AddComponent<UiRect>();
    digitsRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    digitsRect.setSizeDelta({0.0f, 0.0f});
    UiText& label = digits.AddComponent<UiText>();
    label.fontSize = settings.fontSize;
    // Room for the longest number, so that showing one never grows the text.
    label.text.reserve(16);
    number.root = Handle<GameObject>(root);
    number.rect = Handle<UiRect>(rect);
    number.group = Handle<UiGroup>(group);
    number.label = Handle<UiText>(label);
    group.setAlpha(0.0f);
  }
}

void RisingNumbers::ShowAt(glm::vec3 at, int amount) {
  Show(at, false, amount);
}

void RisingNumbers::ShowOnScreen(glm::vec2 at, int amount) {
  Show({at.x, at.y, 0.0f}, true, amount);
}

bool RisingNumbers::Joins(const Number& number, glm::vec3 at, bool isOnScreen, int amount,
                          double now) const {
  if (!number.isShowing || number.isOnScreen != isOnScreen) return false;
  if ((number.amount < 0) != (amount < 0)) return false;
  if (now - number.startedAt >= static_cast<double>(settings.joinSeconds)) return false;
  const float near = isOnScreen ? kSameScreenPlace : kSameWorldPlace;
  return glm::length(number.at - at) < near;
}

void RisingNumbers::Show(glm::vec3 at, bool isOnScreen, int amount) {
  if (amount == 0 || numbers_.empty()) return;
  const double now = engine().clock().time();
  if (hasLast_ && Joins(numbers_[last_], at, isOnScreen, amount, now)) {
    Number& joined = numbers_[last_];
    const long long sum = static_cast<long long>(joined.amount) + amount;
    joined.amount = static_cast<int>(std::clamp<long long>(sum, -2147483647, 2147483647));
    Write(joined);
    return;
  }
  last_ = next_;
  hasLast_ = true;
  next_ = (next_ + 1) % numbers_.size();
  Number& number = numbers_[last_];
  if (!number.isShowing) ++showing_;
  number.isShowing = true;
  number.at = at;
  number.isOnScreen = isOnScreen;
  number.amount = amount;
  number.startedAt = now;
  Write(number);
  Place(number, 0.0f);
}

void RisingNumbers::Write(Number& number) {
  UiText* label = number.label.get();
  if (label == nullptr) return;
  WriteText(number.amount, label->text);
  label->color = number.amount < 0 ? settings.payColor : settings.earnColor;
  // The minus takes three bytes for one sign.
  const std::size_t signs = number.amount < 0 ? label->text.size() - 2 : label->text.size();
  if (UiRect* rect = number.rect.get()) {
    const float size = settings.fontSize;
    rect->setSizeDelta(
        {size * (kDigitWidth * static_cast<float>(signs) + kBoxPadding), size * kBoxHeight});
  }
}

const UiText* RisingNumbers::LastLabel() const {
  if (!hasLast_ || !numbers_[last_].isShowing) return nullptr;
  return numbers_[last_].label.get();
}

void RisingNumbers::LateUpdate() {
  if (showing_ == 0) return;
  const double now = engine().clock().time();
  const float seconds = std::max(settings.seconds, 1e-3f);
  for (Number& number : numbers_) {
    if (!number.isShowing) continue;
    const float t = static_cast<float>((now - number.startedAt) / static_cast<double>(seconds));
    if (t >= 1.0f) {
      Park(number);
    } else {
      Place(number, t);
    }
  }
}

// Rises on an out-sine, at full strength for the first half and fading over the second.
void RisingNumbers::Place(Number& number, float t) {
  GameObject* root = number.root.get();
  if (root == nullptr) return;
  const float rise = Evaluate(Ease::OutSine, t);
  glm::vec3 screen = number.at;
  if (number.isOnScreen) {
    // Screen rows count down from the top.
    screen.y -= settings.fontSize * kBoxHeight * kScreenRiseHeights * rise;
  } else {
    if (!cam_) cam_ = Handle<Camera>(Camera::Main(engine()));
    const Camera* camera = cam_.get();
    if (camera == nullptr) return;
    screen = camera->WorldToScreenPoint(number.at + glm::vec3(0.0f, settings.rise * rise, 0.0f),
                                        engine().input().screenSize());
  }
  root->transform().setPosition({screen.x, screen.y, 0.0f});
  if (UiGroup* group = number.group.get()) group->setAlpha(std::min(1.0f, 2.0f * (1.0f - t)));
}

// Hidden, not switched off: switching objects on and off walks and lists their trees, and a
// stream of payments shows a number every few frames.
void RisingNumbers::Park(Number& number) {
  number.isShowing = false;
  --showing_;
  if (UiGroup* group = number.group.get()) group->setAlpha(0.0f);
}

}  // namespace sushi
