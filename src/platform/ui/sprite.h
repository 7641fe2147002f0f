#pragma once

#include <glm/glm.hpp>
#include <string>

namespace sushi {

// An icon drawn as a simple vector shape in one colour, until there are painted sprites. The
// level data names the shape and the colour of every kind's icon.
struct Sprite {
  enum class Shape { Square, Circle, Fish, Sushi, Coin, Star, Arrow };

  std::string name;
  Shape shape = Shape::Square;
  glm::vec4 color{1.0f};
};

}  // namespace sushi
