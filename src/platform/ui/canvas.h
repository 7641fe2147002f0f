#pragma once

// UI module (platform/ui/): the canvas, rectangles, groups, images, texts, buttons, holds, hit
// tests and the event system that feeds them pointer input. Includes the platform core, input
// and the tween module's Fadable; never a drawing surface (render/ draws this model).

#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/ui_rect.h"

namespace sushi {

class Engine;

// The root rectangle of a UI tree: the UI elements are the objects below it (each with a UiRect),
// drawn depth first, a parent before its children and later siblings on top.
//
// A screen canvas is laid out in reference pixels (`referenceResolution`, a portrait phone) and
// scaled to the window. It places itself: its rectangle covers the window, and the world position
// of every element under it is in window pixels with the origin at the top left (the flip of the
// UI's y-up sits in the canvas's own scale), the same space as pointer events and
// Camera::WorldToScreenPoint, so a projected world point can be handed to setPosition as it is.
// z means nothing on the screen. Screen canvases draw in `sortingOrder`, higher on top, and
// creation order among equals.
//
// A world canvas is a rectangle in the scene (a price label lying on the floor): its transform is
// set like any object's, its size by its sizeDelta in world units, and it takes no presses.
//
// The canvas is the UiRect of its object: do not add another one beside it.
class Canvas : public UiRect {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };
  // How the reference resolution maps to the window. FitInside keeps the whole reference area on
  // the screen: on a phone taller than the reference it matches the width (the extra height goes
  // to the anchors), in a landscape window it matches the height.
  enum class ScaleMode { FitInside, MatchWidth, MatchHeight };

  explicit Canvas(RenderMode mode = RenderMode::ScreenSpace) : renderMode_(mode) {}

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScaleMode scaleMode = ScaleMode::FitInside;
  int sortingOrder = 0;

  RenderMode renderMode() const { return renderMode_; }
  bool IsScreenSpace() const { return renderMode_ == RenderMode::ScreenSpace; }
  // Window pixels per reference pixel; 1 for a world canvas.
  float scaleFactor() const { return scaleFactor_; }
  // Fits a screen canvas to the input's screen size when that, the reference resolution or the
  // scale mode changed since the last fit. Runs when the canvas wakes, every frame and before each
  // hit test; call it after changing the settings to see the result at once. An empty screen or
  // reference leaves the last fit.
  void Refresh();

  // The enabled canvases of one mode on active objects, in draw order (back to front).
  static std::vector<Canvas*> InDrawOrder(const Engine& engine, RenderMode mode);

  void Awake() override { Refresh(); }
  void Update() override;

 private:
  float ScaleFor(glm::vec2 screen) const;

  RenderMode renderMode_;
  float scaleFactor_ = 1.0f;
  bool isFitted_ = false;
  glm::vec2 fittedScreen_{0.0f};
  glm::vec2 fittedReference_{0.0f};
  ScaleMode fittedMode_ = ScaleMode::FitInside;
};

}  // namespace sushi
