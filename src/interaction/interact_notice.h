#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Camera;
class GameObject;
class RefusalFlash;
class UiGroup;
class UiText;

// A short line over the actor's head, where the progress bar shows, telling why the zone the
// actor stands on will not start for it ("Hold full" or "Hands full" at the dive zone). It shows
// while that zone is taken and refused, and hides when the actor walks off or takes another zone;
// each time it comes up its box shakes and flashes red, so the refusal is felt as well as read.
class InteractNotice : public Component {
 public:
  // Designer values: its alpha shows or hides the notice; the label carries the text.
  Handle<UiGroup> group;
  Handle<UiText> label;
  // Optional: the shake and flash of the box as the notice comes up.
  Handle<RefusalFlash> flash;

  // What the notice follows, and the world offset above it.
  Handle<GameObject> attachment;
  glm::vec3 offset{0.0f, 2.5f, 0.0f};
  Handle<Camera> cam;

  // Follows `follow` through the main camera, hidden.
  void Init(GameObject& follow);
  // Shows `text` at once; an empty text hides the notice.
  void Show(const std::string& text);
  bool IsShown() const { return isShown_; }

  // Late, so that the notice sits where the actor ended the frame.
  void LateUpdate() override;

 private:
  bool isShown_ = false;
};

}  // namespace sushi
