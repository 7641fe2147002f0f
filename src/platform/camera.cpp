/*
 * Builds the camera's view and projection matrices, chains them to place world points on the
 * screen, and finds the scene's main camera.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"

namespace sushi {

glm::mat4 Camera::ViewMatrix() const {
  // Our cameras look along their +z axis; lookAt builds GL's view from that.
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world, 1.0f);
  // With a perspective matrix, w is the depth along the view direction; stopping here avoids
  // dividing by zero or mirroring points behind the eye.
  if (clip.w <= 1e-6f) return {0.0f, 0.0f, clip.w};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Screen y runs downwards, hence the flip: on 800x600, ndc (0.5, 0.5) lands at (600, 150).
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, clip.w};
}

Camera* Camera::Main(const Engine& engine) {
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->isMain && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace sushi
