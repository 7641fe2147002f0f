#pragma once

#include <glm/glm.hpp>
#include <string>

namespace sushi {

class Canvas;
class Engine;
class GameObject;
class UiButton;
class UiImage;
class UiRect;
class UiText;

// Small helpers for building UI trees in scene builders and templates. Positions are in the
// parent's reference pixels, y up, measured from the anchor.
namespace ui {

// The inks the game's boxes share: white on the dark boxes and buttons, a warm dark brown on the
// light panels.
inline constexpr glm::vec4 kWhiteInk{1.0f};
inline constexpr glm::vec4 kDarkInk{0.22f, 0.16f, 0.12f, 1.0f};

Canvas& ScreenCanvas(Engine& engine, const std::string& name, int sortingOrder = 0,
                     GameObject* parent = nullptr);
// A rectangle anchored at `anchor` of its parent (fractions), pivot at its centre.
UiRect& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size);
// A rectangle covering its whole parent.
UiRect& Stretch(GameObject& parent, const std::string& name);
UiImage& Image(UiRect& rect, glm::vec4 color, const std::string& icon = "");
UiText& Text(UiRect& rect, const std::string& text, float fontSize, glm::vec4 color);
UiButton& Button(UiRect& rect, const std::string& controlName);

}  // namespace ui
}  // namespace sushi
