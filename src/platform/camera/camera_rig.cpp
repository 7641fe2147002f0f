/*
 * Moves a camera between named views as an animator changes state. Each late update first resolves
 * the animator and the camera, then lets WatchState turn a new state name into a new active view,
 * and finally computes that view's pose and writes it to the camera. During a blend the pose is
 * mixed from the one saved at the switch, so views that move are still tracked.
 */
#include "platform/camera/camera_rig.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"

namespace sushi {

void CameraRig::LateUpdate() {
  Animator* watched = ResolveAnimator();
  Camera* driven = ResolveCamera();
  if (watched == nullptr || driven == nullptr) return;
  WatchState(*watched, *driven);
  // Null until the first state that matches a view, which leaves the camera untouched.
  const View* view = FindView(activeView_);
  if (view == nullptr) return;
  if (!isBlending_) {
    Apply(ViewPose(*view, driven->fieldOfView), *driven);
    return;
  }
  // Passing the starting field of view makes a view without its own hold that value through the
  // blend.
  const Pose target = ViewPose(*view, blendStart_.fieldOfView);
  blendElapsedSeconds_ += engine().clock().deltaTime();
  const float progress =
      blendSeconds > 0.0f ? std::clamp(blendElapsedSeconds_ / blendSeconds, 0.0f, 1.0f) : 1.0f;
  // The frame that reaches 1 still applies the full target below; the next one takes the direct
  // path above.
  isBlending_ = progress < 1.0f;
  // Smoothstep, flat at both ends: progress 0.25 gives 0.156, 0.5 gives 0.5.
  const float eased = progress * progress * (3.0f - 2.0f * progress);
  Pose blended;
  blended.position = glm::mix(blendStart_.position, target.position, eased);
  blended.rotation = glm::slerp(blendStart_.rotation, target.rotation, eased);
  blended.fieldOfView = glm::mix(blendStart_.fieldOfView, target.fieldOfView, eased);
  Apply(blended, *driven);
}

Animator* CameraRig::ResolveAnimator() {
  if (Animator* set = animator.get()) return set;
  // The search repeats on each call while the handle is empty, so an animator added later is still
  // found.
  if (!ownAnimator_) ownAnimator_ = Handle<Animator>(gameObject().GetComponent<Animator>());
  return ownAnimator_.get();
}

Camera* CameraRig::ResolveCamera() {
  if (Camera* set = camera.get()) return set;
  if (!mainCamera_) mainCamera_ = Handle<Camera>(Camera::Main(engine()));
  return mainCamera_.get();
}

const CameraRig::View* CameraRig::FindView(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const View& view : views) {
    if (view.name == name) return &view;
  }
  return nullptr;
}

void CameraRig::WatchState(const Animator& watched, Camera& driven) {
  const std::string& state = watched.CurrentStateName(layer);
  if (state == seenState_) return;
  seenState_ = state;
  // Going from a view's state to an unnamed one and back starts no new blend, because activeView_
  // never changed.
  if (state == activeView_ || FindView(state) == nullptr) return;
  // Blending from the camera's pose of the moment keeps it smooth when a switch cuts another
  // blend short (a spot shown for no time at all).
  isBlending_ = !activeView_.empty();
  blendStart_ = PoseOf(driven);
  blendElapsedSeconds_ = 0.0f;
  // Assigned last, since the blend decision above depends on whether an earlier view existed.
  activeView_ = state;
}

CameraRig::Pose CameraRig::ViewPose(const View& view, float keptFieldOfView) const {
  Pose pose;
  pose.fieldOfView = view.fieldOfView.value_or(keptFieldOfView);
  if (GameObject* source = view.source.get()) {
    FollowCamera* follow = source->GetComponent<FollowCamera>();
    // This object's own late update may not have run yet; Follow ignores a second call in the
    // frame, so the order does not matter.
    if (follow != nullptr && follow->isActiveAndEnabled()) follow->Follow();
    pose.position = source->transform().position();
    pose.rotation = source->transform().rotation();
    return pose;
  }
  pose.position = transform().TransformPoint(view.position);
  pose.rotation = transform().rotation() * QuatFromEuler(view.eulerAngles);
  return pose;
}

CameraRig::Pose CameraRig::PoseOf(const Camera& driven) {
  return {driven.transform().position(), driven.transform().rotation(), driven.fieldOfView};
}

void CameraRig::Apply(const Pose& pose, Camera& driven) {
  driven.transform().setPosition(pose.position);
  driven.transform().setRotation(pose.rotation);
  driven.fieldOfView = pose.fieldOfView;
}

}  // namespace sushi
