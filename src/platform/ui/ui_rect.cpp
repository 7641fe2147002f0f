/*
 * Lays out a UI element from its parent's rectangle and maps its corners to world space and window
 * pixels. No rectangle is stored: LocalRect asks the parent's LocalRect, and so on up to the first
 * parent without a UiRect. Setters of layout values take CurrentShape, change the field, then call
 * Settle, which restores the anchored position and hands the old rectangle down to the children.
 * The old shape must be taken first, because it can't be computed once the field has changed.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace sushi {

glm::vec2 UiRect::anchoredPosition() const {
  return glm::vec2(transform().localPosition()) - ReferenceIn(ParentRect());
}

void UiRect::setAnchoredPosition(glm::vec2 value) {
  const glm::vec2 at = ReferenceIn(ParentRect()) + value;
  // Layout covers x and y only, so the depth is carried over.
  transform().setLocalPosition(glm::vec3(at, transform().localPosition().z));
}

void UiRect::setAnchorMin(glm::vec2 value) {
  const Shape before = CurrentShape();
  anchorMin_ = value;
  Settle(before);
}

void UiRect::setAnchorMax(glm::vec2 value) {
  const Shape before = CurrentShape();
  anchorMax_ = value;
  Settle(before);
}

// Both anchors change between one capture and one Settle, so children move once and never follow a
// half-changed region.
void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
  const Shape before = CurrentShape();
  anchorMin_ = min;
  anchorMax_ = max;
  Settle(before);
}

void UiRect::setPivot(glm::vec2 value) {
  const Shape before = CurrentShape();
  pivot_ = value;
  Settle(before);
}

void UiRect::setSizeDelta(glm::vec2 value) {
  const Shape before = CurrentShape();
  sizeDelta_ = value;
  Settle(before);
}

UiRect::Rect UiRect::LocalRect() const {
  return LocalRectIn(ParentRect());
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
  const Rect local = LocalRect();
  const glm::mat4 toWorld = transform().LocalToWorld();
  const auto at = [&toWorld](float x, float y) {
    return glm::vec3(toWorld * glm::vec4(x, y, 0.0f, 1.0f));
  };
  return {at(local.min.x, local.min.y), at(local.min.x, local.max.y), at(local.max.x, local.max.y),
          at(local.max.x, local.min.y)};
}

std::optional<std::array<glm::vec2, 4>> UiRect::ScreenCorners() const {
  const Canvas* owner = canvas();
  if (owner == nullptr) return std::nullopt;
  const std::array<glm::vec3, 4> world = WorldCorners();
  std::array<glm::vec2, 4> screen{};
  if (owner->IsScreenSpace()) {
    for (std::size_t i = 0; i < world.size(); ++i) screen[i] = glm::vec2(world[i]);
    return screen;
  }
  const Camera* camera = Camera::Main(engine());
  if (camera == nullptr) return std::nullopt;
  const glm::vec2 screenSize = engine().input().screenSize();
  for (std::size_t i = 0; i < world.size(); ++i) {
    const glm::vec3 projected = camera->WorldToScreenPoint(world[i], screenSize);
    if (projected.z <= 0.0f) return std::nullopt;
    screen[i] = glm::vec2(projected);
  }
  return screen;
}

UiRect::Rect UiRect::ScreenRect() const {
  const std::optional<std::array<glm::vec2, 4>> corners = ScreenCorners();
  if (!corners) return {};
  // Starts from a real corner; a default Rect would drag the origin into the bounds.
  Rect bounds{(*corners)[0], (*corners)[0]};
  for (const glm::vec2& corner : *corners) {
    bounds.min = glm::min(bounds.min, corner);
    bounds.max = glm::max(bounds.max, corner);
  }
  return bounds;
}

Canvas* UiRect::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

UiRect::Rect UiRect::ParentRect() const {
  const Transform* parent = transform().parent();
  if (parent == nullptr) return {};
  const UiRect* parentRect = parent->gameObject().GetComponent<UiRect>();
  return parentRect != nullptr ? parentRect->LocalRect() : Rect{};
}

// For a parent from (-100, -50) to (100, 50), anchors (0, 0) and (1, 1) and pivot (0.25, 0.5), the
// reference is (-50, 0).
glm::vec2 UiRect::ReferenceIn(const Rect& parent) const {
  const glm::vec2 low = parent.min + anchorMin_ * parent.size();
  const glm::vec2 high = parent.min + anchorMax_ * parent.size();
  return low + (high - low) * pivot_;
}

// A parent 200 wide, anchors 0 to 1, a size delta of -20 and pivot 0.25 give a width of 180, from
// x = -45 to 135.
UiRect::Rect UiRect::LocalRectIn(const Rect& parent) const {
  const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const glm::vec2 min = -pivot_ * size;
  return {min, min + size};
}

UiRect::Shape UiRect::CurrentShape() const {
  return {anchoredPosition(), LocalRect()};
}

void UiRect::Settle(const Shape& before) {
  setAnchoredPosition(before.anchoredPosition);
  MoveChildren(before.localRect);
}

void UiRect::MoveChildren(const Rect& before) {
  const Rect now = LocalRect();
  // An unchanged rectangle moves no child's reference point, so the walk down the tree can stop
  // here.
  if (now == before) return;
  for (Transform* child : transform().children()) {
    if (UiRect* rect = child->gameObject().GetComponent<UiRect>()) rect->FollowParent(before, now);
  }
}

void UiRect::FollowParent(const Rect& parentBefore, const Rect& parentNow) {
  // The parent has already changed, so the old rectangle is rebuilt from `parentBefore`; this
  // element's own anchors, pivot and size delta are the same before and after.
  const Rect mineBefore = LocalRectIn(parentBefore);
  const glm::vec2 shift = ReferenceIn(parentNow) - ReferenceIn(parentBefore);
  transform().setLocalPosition(transform().localPosition() + glm::vec3(shift, 0.0f));
  MoveChildren(mineBefore);
}

}  // namespace sushi
