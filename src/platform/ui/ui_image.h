#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/component.h"
#include "platform/tween/fadable.h"
#include "platform/ui/ui_rect.h"

namespace sushi {

// A coloured picture filling its object's UiRect: a plain rectangle, or a vector icon named by
// an id that the level data maps to a shape. A fill shows only part of it (a progress bar, the
// paid share of a price). Its alpha, which fades drive, is the colour's alpha.
class UiImage : public Component, public Fadable {
 public:
  enum class FillMethod {
    None,        // the whole image
    Horizontal,  // from the left edge (the right one when reversed)
    Vertical,    // from the bottom edge (the top one when reversed)
    Radial,      // a sweep of fillAmount × 360° clockwise from twelve o'clock (anticlockwise
                 // when reversed)
  };

  glm::vec4 color{1.0f};
  // Empty: a plain rectangle.
  std::string icon;
  FillMethod fillMethod = FillMethod::None;
  bool isFillReversed = false;
  // Whether presses land on it (see UiHit); an image with a clear colour still takes them.
  bool isRaycastTarget = true;

  // Kept in 0..1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float value);
  float alpha() const override { return color.a; }
  void setAlpha(float value) override;

  // The part of `full` (the element's local rectangle) that a horizontal or vertical fill shows;
  // all of it for the other methods.
  UiRect::Rect FilledRect(const UiRect::Rect& full) const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace sushi
