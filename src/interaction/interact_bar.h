#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Camera;
class GameObject;
class UiGroup;
class UiImage;

// The progress bar over the actor's head: a screen-space element that follows a point above
// the actor and fills while a zone runs.
class InteractBar : public Component {
 public:
  // Designer values: its alpha shows or hides the bar; the image's fill shows the progress.
  Handle<UiGroup> group;
  Handle<UiImage> progress;

  // What the bar follows, and the world offset above it.
  Handle<GameObject> attachment;
  glm::vec3 offset{0.0f, 2.5f, 0.0f};
  Handle<Camera> cam;

  // Follows `follow` through the main camera, hidden; `newOffset` replaces the offset.
  void Init(GameObject& follow, std::optional<glm::vec3> newOffset);
  bool state() const { return _st; }
  // Shows (alpha 1) or hides (alpha 0) the bar at once.
  void setState(bool value);
  float fillAmount() const { return _fa; }
  void setFillAmount(float value);

  // Late, so that the bar sits where the actor ended the frame, slides and bounces included.
  void LateUpdate() override;

 private:
  float _fa = 0.0f;
  bool _st = false;
};

}  // namespace sushi
