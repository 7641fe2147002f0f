#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ui_group.h"

namespace sushi {

class Canvas;
class Engine;
class Font;
class GameObject;
class Joystick;
class UiImage;
class UiText;

// What the UI shader draws a quad as: a plain rectangle, a glyph of the font atlas, or one of
// the vector icons (the level data names these by their lower-case names).
enum class UiShape { Rect, Glyph, Square, Circle, Fish, Sushi, Coin, Star, Arrow, Ring };

// One corner of a UI quad. `local` is the corner in the element's own space relative to its
// centre (for a glyph: its atlas coordinate), `halfSize` the quad's half extent in that space.
struct UiVertex {
  glm::vec3 position{0.0f};  // window pixels on a screen canvas, world units on a world canvas
  glm::vec2 local{0.0f};
  glm::vec2 halfSize{0.0f};
  glm::vec4 color{1.0f};
  float shape = 0.0f;  // a UiShape
  // x: fill method (0 none, 1 horizontal, 2 vertical, 3 radial), y: fill amount, z: 1 when the
  // fill is reversed; for a glyph, x is the atlas value of the drawn edge.
  glm::vec4 fill{0.0f, 1.0f, 0.0f, 0.0f};
};

// The UI of one frame as quads, four vertices each, in draw order: the screen canvases by
// sorting order, each depth first (a parent before its children, later siblings on top), with
// group alphas applied; the joystick where it sits in its tree; the world canvases apart, to be
// drawn in the scene. No GL here.
class UiDrawList {
 public:
  explicit UiDrawList(const Font* font = nullptr) : font_(font) {}

  void Collect(const Engine& engine);

  const std::vector<UiVertex>& screenVertices() const { return screen_; }
  const std::vector<UiVertex>& worldVertices() const { return world_; }

  // The shape an image's icon id names; none for an empty id or one no shape has.
  static std::optional<UiShape> ShapeOf(std::string_view icon);

 private:
  void Walk(const GameObject& object, UiGroup::Effect above, std::vector<UiVertex>& out);
  void AddImage(const UiImage& image, float alpha, std::vector<UiVertex>& out) const;
  void AddText(const UiText& text, float alpha, std::vector<UiVertex>& out) const;
  void AddJoystick(const Joystick& joystick, float alpha, std::vector<UiVertex>& out) const;
  // A quad given by its local corners (bottom-left, top-right), through `toCanvas`.
  static void AddQuad(const glm::mat4& toCanvas, glm::vec2 min, glm::vec2 max, UiVertex corner,
                      glm::vec2 localMin, glm::vec2 localMax, std::vector<UiVertex>& out);

  const Font* font_ = nullptr;
  std::vector<UiVertex> screen_;
  std::vector<UiVertex> world_;
};

}  // namespace sushi
