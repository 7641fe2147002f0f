#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/component.h"

namespace sushi {

// A text label drawn inside its object's UiRect.
class UiText : public Component {
 public:
  enum class HorizontalAlign { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  std::string text;
  // In the canvas's units: reference pixels on a screen canvas, world units on a world canvas.
  float fontSize = 40.0f;
  glm::vec4 color{1.0f};
  HorizontalAlign horizontalAlign = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  // Unless set, a press on the label lands on what lies behind it, such as its button.
  bool isRaycastTarget = false;
};

}  // namespace sushi
