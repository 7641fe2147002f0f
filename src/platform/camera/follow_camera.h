#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Camera;
class GameObject;

// Keeps its object at a fixed offset from a target and at a fixed angle, catching up smoothly:
// the phone's top-down view of the player. Cleared (or when the target is destroyed), it stays
// where it is. Put it on the camera's own object to move the camera, or on a view object of a
// CameraRig, which reads it; not both on one object.
class FollowCamera : public Component {
 public:
  // From the target to the camera, in world axes: above and behind.
  glm::vec3 offset{0.0f, 15.0f, -10.5f};
  // The camera's rotation, Euler degrees; with the default offset it looks straight at the target.
  glm::vec3 eulerAngles{55.0f, 0.0f, 0.0f};
  // How quickly it catches up: the distance left shrinks by e^(-sharpness x seconds), the same
  // at any frame rate. 0 or less keeps it exactly on the target.
  float sharpnessPerSecond = 6.0f;
  // The first target it ever gets is taken at once, so that a scene opens framed on the player
  // rather than flying in from wherever the camera was placed.
  bool snapsToFirstTarget = true;
  // The width, in world units across the view at the target, that the view shows at least: in a
  // narrow (portrait) window the camera backs off along its offset, by the main camera's field of
  // view and the window's aspect, until that much fits. 0 keeps the offset as given.
  float viewWidth = 0.0f;

  // The offset, backed off for the window as `viewWidth` asks.
  glm::vec3 FittedOffset() const;

  void SetTarget(GameObject& target);
  void ClearTarget();
  GameObject* target() const { return target_.get(); }

  // Where it heads for: the target's position plus the fitted offset (its own position with no
  // target).
  glm::vec3 DesiredPosition() const;
  // Moves straight to where it heads for; nothing without a target.
  void Snap();
  // Brings the pose up to date for this frame. Runs at most once a frame, so a rig may call it
  // before reading the pose whatever the order of the late updates.
  void Follow();

  void LateUpdate() override { Follow(); }

 private:
  // The main camera, kept between frames while it stays the main one: a look through the whole
  // scene every frame would cost more than the rest of the frame.
  const Camera* MainCamera() const;

  mutable Handle<Camera> mainCamera_;
  Handle<GameObject> target_;
  std::int64_t followedFrame_ = -1;
  bool hasHadTarget_ = false;
};

}  // namespace sushi
