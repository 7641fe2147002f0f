#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace sushi {

class GameObject;

// Told when a transform's local position, rotation, scale or parent is set. At most one listens to
// a transform (the trigger world's watch); transforms nobody listens to pay one test of a null
// pointer per change.
class TransformListener {
 public:
  // `tag` is the one given to SetListener. Called after the change; the transform and its old and
  // new parents are all alive during the call.
  virtual void OnTransformChanged(int tag) = 0;
  // Its parent was set: a change like any other, for a listener that does not tell them apart.
  virtual void OnTransformReparented(int tag) { OnTransformChanged(tag); }
  // The transform is being freed (the engine frees its objects before its services).
  virtual void OnTransformGone(int tag) = 0;

 protected:
  ~TransformListener() = default;
};

// Where an object is: local position, rotation and scale under an optional parent, and the world
// pose derived from them. Axes: y up, +x right, +z forward; Euler angles in degrees, applied z,
// then x, then y.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return *owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void setLocalPosition(glm::vec3 value) {
    localPosition_ = value;
    Changed();
  }
  void setLocalRotation(glm::quat value) {
    localRotation_ = glm::normalize(value);
    Changed();
  }
  void setLocalScale(glm::vec3 value) {
    localScale_ = value;
    Changed();
  }
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  // The world scale as the product of the scales up the chain (exact without skewing rotations).
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;
  void setPosition(glm::vec3 world);
  void setRotation(glm::quat world);
  void setEulerAngles(glm::vec3 degrees);

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return children_.at(index); }
  // Re-parents (nullptr: to the root). With keepWorldPose the world position, rotation and scale
  // stay as they are; without, the local values stay and the world pose moves with the parent.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  bool IsChildOf(const Transform& other) const;
  void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  // Who is told of this transform's changes (nullptr: nobody), and the tag it is told them with.
  void SetListener(TransformListener* listener, int tag);
  TransformListener* listener() const { return listener_; }

 private:
  void Changed() {
    if (listener_ != nullptr) listener_->OnTransformChanged(listenerTag_);
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  // Beside the pose, so that a setter's test of it reads the cache line it writes anyway.
  TransformListener* listener_ = nullptr;
  int listenerTag_ = -1;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Euler angle helpers shared by transforms and tweens (degrees, z then x then y).
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat rotation);
// A rotation whose forward axis points along direction (the identity for a zero direction).
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = glm::vec3(0, 1, 0));

}  // namespace sushi
