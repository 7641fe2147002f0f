/*
 * Clamps fill and alpha to 0..1, and cuts a rectangle to its filled part by moving one edge
 * towards the opposite one.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>

namespace sushi {

void UiImage::setFillAmount(float value) {
  fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

void UiImage::setAlpha(float value) {
  color.a = std::clamp(value, 0.0f, 1.0f);
}

UiRect::Rect UiImage::FilledRect(const UiRect::Rect& full) const {
  UiRect::Rect shown = full;
  const glm::vec2 filled = full.size() * fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    if (isFillReversed) {
      // With x from 10 to 110 and a fill of 0.3, min.x becomes 80.
      shown.min.x = full.max.x - filled.x;
    } else {
      shown.max.x = full.min.x + filled.x;
    }
  } else if (fillMethod == FillMethod::Vertical) {
    if (isFillReversed) {
      shown.min.y = full.max.y - filled.y;
    } else {
      shown.max.y = full.min.y + filled.y;
    }
  }
  return shown;
}

}  // namespace sushi
