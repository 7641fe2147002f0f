#include "actors/game_camera.h"

#include "platform/anim/animator.h"
#include "platform/game_object.h"

namespace sushi {

void GameCamera::Start() {
  Play("Player");
}

void GameCamera::FocusOn(glm::vec3 position, float duration) {
  StopAllRoutines();
  StartRoutine(Focus(position, duration));
}

// The routine dies with this component, so `this` outlives every step.
Routine GameCamera::Focus(glm::vec3 position, float duration) {
  if (GameObject* target = spot.get()) target->transform().setPosition(position);
  Play("Spot");
  co_await WaitSeconds{duration};
  Play("Player");
}

void GameCamera::Play(const char* state) {
  if (Animator* controller = animator.get()) controller->Play(state);
}

}  // namespace sushi
