#pragma once

// Camera module (platform/camera/): the perspective camera, the follow camera and the camera rig
// with named views. Includes the standard library, glm, the platform core and the tween module.

#include <glm/glm.hpp>

#include "platform/component.h"

namespace sushi {

class Engine;

// A perspective camera. The main camera is what the renderer draws from and what the UI uses to
// project world points (price labels, flying icons) to the screen.
class Camera : public Component {
 public:
  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 500.0f;
  bool isMain = true;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A world point in screen pixels (origin top left) with its depth in front of the camera in z;
  // z <= 0 means behind the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;

  // The first active main camera of the scene, or null.
  static Camera* Main(const Engine& engine);
};

}  // namespace sushi
