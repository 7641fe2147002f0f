#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>

#include "platform/component.h"

namespace sushi {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle. Inside the UI, y is up:
//   anchorMin, anchorMax  a point or a region of the parent rectangle, in fractions of it
//                         ((0, 0) its bottom-left corner, (1, 1) its top-right corner);
//   sizeDelta             what the element adds to the size of that region (for point anchors,
//                         its whole size);
//   pivot                 the point of the element, in fractions of its size, that its transform
//                         sits on (and that it scales and turns about);
//   anchoredPosition      the pivot's offset from the anchors' reference point (the anchor region
//                         interpolated by the pivot).
// Scale, rotation and the parent come from the transform, which stays the truth of where the
// element is: transform tweens and setPosition move UI elements, and anchoredPosition reads the
// local position as seen from the anchors. When a rectangle changes its size or pivot (a canvas
// taking a new screen size, a setter here), its children move with their anchors and keep their
// anchored positions. Set the parent before the anchored position: it is measured in the parent.
// An element whose parent has no rectangle is laid out in an empty rectangle at the parent's
// origin.
class UiRect : public Component {
 public:
  // An axis-aligned rectangle: in the element's own space, or in window pixels on the screen.
  struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }
    // Edges included; an empty rectangle contains nothing.
    bool Contains(glm::vec2 point) const {
      return !IsEmpty() && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
             point.y <= max.y;
    }
    bool operator==(const Rect& other) const { return min == other.min && max == other.max; }
  };

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  // Each setter keeps the element's anchored position and moves its children with their anchors.
  void setAnchorMin(glm::vec2 value);
  void setAnchorMax(glm::vec2 value);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 value);
  void setSizeDelta(glm::vec2 value);
  void setAnchoredPosition(glm::vec2 value);

  // The rectangle in the element's own space: the origin is the pivot, before scale and rotation.
  Rect LocalRect() const;
  glm::vec2 size() const { return LocalRect().size(); }
  // The corners through every transform above: bottom-left, top-left, top-right, bottom-right (in
  // the UI's own y-up sense). On a screen canvas these are window pixels with z = 0.
  std::array<glm::vec3, 4> WorldCorners() const;
  // The corners in window pixels, origin top left: straight from a screen canvas, through the main
  // camera from a world canvas. None when the element is under no canvas, or on a world canvas
  // with no main camera or with a corner behind it.
  std::optional<std::array<glm::vec2, 4>> ScreenCorners() const;
  // The bounds of the screen corners in window pixels; empty when not on the screen (see above) or
  // scaled to nothing.
  Rect ScreenRect() const;
  // The nearest canvas on this object or above it; null when there is none.
  Canvas* canvas() const;

 private:
  struct Shape {
    glm::vec2 anchoredPosition{0.0f};
    Rect localRect;
  };

  Rect ParentRect() const;
  glm::vec2 ReferenceIn(const Rect& parent) const;
  Rect LocalRectIn(const Rect& parent) const;
  Shape CurrentShape() const;
  // Puts the element back on its anchored position and moves the children after a change of the
  // element's own layout values.
  void Settle(const Shape& before);
  void MoveChildren(const Rect& before);
  void FollowParent(const Rect& parentBefore, const Rect& parentNow);

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
};

}  // namespace sushi
