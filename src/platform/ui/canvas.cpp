#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine.h"

namespace sushi {

void Canvas::Refresh() {
  if (!IsScreenSpace()) return;
  const glm::vec2 screen = engine().input().screenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return;
  if (isFitted_ && screen == fittedScreen_ && referenceResolution == fittedReference_ &&
      scaleMode == fittedMode_) {
    return;
  }
  isFitted_ = true;
  fittedScreen_ = screen;
  fittedReference_ = referenceResolution;
  fittedMode_ = scaleMode;
  scaleFactor_ = ScaleFor(screen);

  // Point anchors and a centred pivot make the size independent of whatever is above.
  SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  setPivot(glm::vec2(0.5f));
  setSizeDelta(screen / scaleFactor_);
  // The pivot at the window's centre; the negative y scale turns the UI's y-up into the window's
  // y-down, so that world positions below are window pixels.
  transform().setPosition(glm::vec3(screen * 0.5f, 0.0f));
  transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const Transform* parent = transform().parent();
  const glm::vec3 above = parent != nullptr ? parent->lossyScale() : glm::vec3(1.0f);
  const glm::vec3 wanted(scaleFactor_, -scaleFactor_, 1.0f);
  transform().setLocalScale(glm::vec3(above.x != 0.0f ? wanted.x / above.x : wanted.x,
                                      above.y != 0.0f ? wanted.y / above.y : wanted.y,
                                      above.z != 0.0f ? wanted.z / above.z : wanted.z));
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine, RenderMode mode) {
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  std::erase_if(canvases,
                [mode](const Canvas* c) { return !c->enabled() || c->renderMode() != mode; });
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void Canvas::Update() {
  // A world canvas has nothing to do each frame and leaves the update list.
  if (!IsScreenSpace()) {
    UiRect::Update();
    return;
  }
  Refresh();
}

float Canvas::ScaleFor(glm::vec2 screen) const {
  const glm::vec2 ratio = screen / referenceResolution;
  switch (scaleMode) {
    case ScaleMode::MatchWidth:
      return ratio.x;
    case ScaleMode::MatchHeight:
      return ratio.y;
    case ScaleMode::FitInside:
      break;
  }
  return std::min(ratio.x, ratio.y);
}

}  // namespace sushi
