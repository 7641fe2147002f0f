#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Animator;
class GameObject;

// Shows the user a place for a moment: moves the rig's spot there, switches the camera rig to its
// "Spot" view, and back to "Player" after the given time. The rig blends between the two views.
class GameCamera : public Component {
 public:
  // Designer values.
  // The camera rig's controller with the states "Player" and "Spot".
  Handle<Animator> animator;
  // The point the "Spot" view looks at.
  Handle<GameObject> spot;

  // Looks at `position` for `duration` seconds, then back at the player. A focus still running is
  // cut short: only the newest one switches back.
  void FocusOn(glm::vec3 position, float duration);

  void Start() override;

 private:
  Routine Focus(glm::vec3 position, float duration);
  void Play(const char* state);
};

}  // namespace sushi
