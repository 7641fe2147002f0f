#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav/nav_math.h"

namespace sushi {

namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can leave 360 after adding to a tiny negative value.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
  // Half-angle sines and cosines of our own rather than the maths library's, so that a rotation
  // (an obstacle's heading, say) is the same to the last bit in the native and browser builds.
  const NavSinCos x = NavSinCosDegrees(degrees.x * 0.5f);
  const NavSinCos y = NavSinCosDegrees(degrees.y * 0.5f);
  const NavSinCos z = NavSinCosDegrees(degrees.z * 0.5f);
  const glm::quat qx(x.cos, x.sin, 0.0f, 0.0f);
  const glm::quat qy(y.cos, 0.0f, y.sin, 0.0f);
  const glm::quat qz(z.cos, 0.0f, 0.0f, z.sin);
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
  // m is column-major: m[col][row]. For R = Ry * Rx * Rz, row 1 col 2 is -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
  if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(direction);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Direction parallel to up: pick any right axis.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform::~Transform() {
  if (listener_ != nullptr) listener_->OnTransformGone(listenerTag_);
}

void Transform::SetListener(TransformListener* listener, int tag) {
  listener_ = listener;
  listenerTag_ = tag;
}

glm::vec3 Transform::localEulerAngles() const {
  return EulerFromQuat(localRotation_);
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = QuatFromEuler(degrees);
  Changed();
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::eulerAngles() const {
  return EulerFromQuat(rotation());
}

void Transform::setPosition(glm::vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

void Transform::setRotation(glm::quat world) {
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  Changed();
}

void Transform::setEulerAngles(glm::vec3 degrees) {
  setRotation(QuatFromEuler(degrees));
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // Parenting under oneself or a descendant would make a cycle: a broken contract.
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // Told before the activation change, while the old parent is certainly alive.
  if (listener_ != nullptr) listener_->OnTransformReparented(listenerTag_);
  // Moving under an inactive parent (or out from under one) switches the subtree off or on.
  const bool isActive = owner_->activeInHierarchy();
  if (wasActive != isActive && owner_->activeSelf())
    owner_->engine().OnActiveChanged(*owner_, isActive);
  if (!keepWorldPose) return;
  setPosition(worldPosition);
  setRotation(worldRotation);
  const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
  localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  Changed();
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
  setRotation(LookRotation(worldPoint - position(), worldUp));
}

}  // namespace sushi
