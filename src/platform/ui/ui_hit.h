#pragma once

#include <glm/glm.hpp>

namespace sushi {

class Engine;
class GameObject;
class UiButton;

// What a press at a point of the window lands on, front to back over the screen canvases (a
// higher sorting order first, within a canvas the reverse of the draw order: later siblings
// before earlier ones, children before their parent).
//
// An element takes presses when its object has a UiRect and a UiButton, or a UiImage or UiText
// marked as a raycast target; is active and enabled; lies under groups that block input and whose
// combined alpha is above 0 (see UiGroup); and its screen rectangle holds the point. The first
// such element is the hit, whatever it is: a press on a panel's background stays on the panel.
// The press then goes to the nearest button on the hit object or above it (within its canvas),
// if that button is clickable; otherwise it is swallowed. World canvases take no presses.
struct UiHit {
  // The front-most element there; null when the press lands on no UI (it goes to the joystick).
  GameObject* element = nullptr;
  // The button that takes the press; null when the hit element clicks nothing.
  UiButton* button = nullptr;

  static UiHit At(const Engine& engine, glm::vec2 windowPoint);
};

}  // namespace sushi
