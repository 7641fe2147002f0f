/*
 * Projects a world point to the screen on each call and moves the element there; the camera found
 * is kept in the caller's handle for later calls.
 */
#include "interaction/screen_follow.h"

#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace sushi {

void FollowOnScreen(Engine& engine, Transform& element, const GameObject& followed,
                    const glm::vec3& offset, Handle<Camera>& cam) {
  if (!cam) cam = Handle<Camera>(Camera::Main(engine));
  const Camera* camera = cam.get();
  if (camera == nullptr) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(followed.transform().position() + offset,
                                                      engine.input().screenSize());
  // The depth is dropped, so the element stays at z 0.
  element.setPosition({screen.x, screen.y, 0.0f});
}

}  // namespace sushi
