#include "platform/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace sushi {

glm::mat4 Camera::ViewMatrix() const {
  // Our world is left-handed (x right, y up, z forward) and GL's view space right-handed (x
  // right, y up, looking down -z): the camera's right, up and forward axes map to +x, +y and -z.
  // A right-handed lookAt here would show the world mirrored, +x on the left of the screen.
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  const glm::vec3 right = t.right();
  const glm::vec3 up = t.up();
  const glm::vec3 back = -t.forward();
  glm::mat4 view(1.0f);
  view[0] = glm::vec4(right.x, up.x, back.x, 0.0f);
  view[1] = glm::vec4(right.y, up.y, back.y, 0.0f);
  view[2] = glm::vec4(right.z, up.z, back.z, 0.0f);
  view[3] = glm::vec4(-glm::dot(right, eye), -glm::dot(up, eye), -glm::dot(back, eye), 1.0f);
  return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
  if (clip.w <= 1e-6f) return {0.0f, 0.0f, clip.w};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, clip.w};
}

Camera* Camera::Main(const Engine& engine) {
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->isMain && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace sushi
