/*
 * Moves its object after a target, at an offset that is lengthened when the screen is too narrow
 * to show viewWidth. Follow eases towards DesiredPosition at most once a frame, while Snap goes
 * there at once. Without a target the object stays where it is.
 */
#include "platform/camera/follow_camera.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/camera/camera.h"
#include "platform/engine.h"

namespace sushi {

void FollowCamera::SetTarget(GameObject& target) {
  target_ = Handle<GameObject>(target);
  // ClearTarget leaves hasHadTarget_ set, so a target given after it counts as a later one and
  // does not snap here.
  const bool isFirst = !hasHadTarget_;
  hasHadTarget_ = true;
  if (isFirst && snapsToFirstTarget) Snap();
}

void FollowCamera::ClearTarget() {
  target_.reset();
}

glm::vec3 FollowCamera::FittedOffset() const {
  const float distance = glm::length(offset);
  const glm::vec2 screen = engine().input().screenSize();
  const Camera* camera = viewWidth > 0.0f ? MainCamera() : nullptr;
  if (viewWidth <= 0.0f || distance <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f ||
      camera == nullptr) {
    return offset;
  }
  // Half the view's width at distance 1. At 90 degrees on an 800 by 400 screen it is 2, so a
  // viewWidth of 40 needs a distance of 10, and an offset of length 5 is doubled.
  const float halfWidth = std::tan(glm::radians(camera->fieldOfView) * 0.5f) * screen.x / screen.y;
  if (halfWidth <= 0.0f) return offset;
  // The distance at which the view is `viewWidth` wide; never nearer than the offset.
  const float needed = viewWidth * 0.5f / halfWidth;
  return needed > distance ? offset * (needed / distance) : offset;
}

const Camera* FollowCamera::MainCamera() const {
  const Camera* kept = mainCamera_.get();
  // The scene is searched again only when the kept camera no longer serves as an active main
  // camera.
  if (kept == nullptr || !kept->isMain || !kept->enabled() ||
      !kept->gameObject().activeInHierarchy()) {
    mainCamera_ = Handle<Camera>(Camera::Main(engine()));
  }
  return mainCamera_.get();
}

glm::vec3 FollowCamera::DesiredPosition() const {
  const GameObject* followed = target_.get();
  return followed != nullptr ? followed->transform().position() + FittedOffset()
                             : transform().position();
}

void FollowCamera::Snap() {
  if (!target_) return;
  transform().setPosition(DesiredPosition());
  transform().setEulerAngles(eulerAngles);
}

void FollowCamera::Follow() {
  const std::int64_t frame = engine().clock().frameCount();
  // A second call in the same frame would apply the same deltaTime twice and ease too far.
  if (frame == followedFrame_) return;
  followedFrame_ = frame;
  if (!target_) return;
  // At 0 the share below would be 0 and the object would never move, so this case means no easing.
  if (sharpnessPerSecond <= 0.0f) {
    Snap();
    return;
  }
  // Exponential approach: the share of the distance covered depends only on the time passed.
  const float share = 1.0f - std::exp(-sharpnessPerSecond * engine().clock().deltaTime());
  const glm::vec3 position = transform().position();
  transform().setPosition(position + (DesiredPosition() - position) * share);
  transform().setEulerAngles(eulerAngles);
}

}  // namespace sushi
