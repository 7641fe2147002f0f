/*
 * Keeps a volume's local sphere or box and turns it into a world-space TriggerShape through its
 * object's transform. Every setter ends in ShapeChanged, which tells the trigger world only while
 * worldId_ is not negative. Enabling registers the volume or switches it back on; disabling merely
 * switches it off, unless it is being destroyed, which gives the id up.
 */
#include "platform/trigger/trigger_volume.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace sushi {

TriggerVolume::TriggerVolume(Sphere sphere) {
  SetSphere(sphere);
}

TriggerVolume::TriggerVolume(Box box) {
  SetBox(box);
}

void TriggerVolume::setCenter(glm::vec3 value) {
  center_ = value;
  ShapeChanged();
}

void TriggerVolume::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void TriggerVolume::setSize(glm::vec3 value) {
  size_ = value;
  ShapeChanged();
}

void TriggerVolume::SetSphere(Sphere sphere) {
  isBox_ = false;
  center_ = sphere.center;
  radius_ = sphere.radius;
  ShapeChanged();
}

void TriggerVolume::SetBox(Box box) {
  isBox_ = true;
  center_ = box.center;
  size_ = box.size;
  ShapeChanged();
}

TriggerShape TriggerVolume::WorldShape() const {
  TriggerShape shape;
  PlaceShape(shape);
  return shape;
}

void TriggerVolume::PlaceShape(TriggerShape& shape) const {
  const Transform& placed = transform();
  // An object without a parent (an actor, a cart) is placed without building its matrix.
  const bool isRoot = placed.parent() == nullptr;
  // Scale, then rotation, then translation: with a scale of 2 on x, a centre at x = 1 lands 2
  // units along the object's rotated x axis.
  const glm::vec3 worldCenter =
      isRoot ? placed.localPosition() + placed.localRotation() * (placed.localScale() * center_)
             : placed.TransformPoint(center_);
  // Made positive so that a mirrored axis still counts by its size: for a sphere, (-3, 1, 1) must
  // give 3 as the largest, not 1.
  const glm::vec3 scale = glm::abs(isRoot ? placed.localScale() : placed.lossyScale());
  if (isBox_) {
    const glm::quat rotation = isRoot ? placed.localRotation() : placed.rotation();
    // size_ is the full edge length, hence the half: size 2 at scale 3 gives a half extent of 3.
    shape = TriggerShape::Box(worldCenter, rotation, 0.5f * size_ * scale);
    return;
  }
  // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale (1,
  // 3, 2) becomes 1.5.
  shape.SetSphere(worldCenter, radius_ * std::max({scale.x, scale.y, scale.z}));
}

void TriggerVolume::OnEnable() {
  TriggerWorld& world = engine().triggers();
  if (worldId_ < 0) {
    worldId_ = world.Add(*this);
  } else {
    // The id was kept while disabled, so adding again would register the volume twice.
    world.SetTakingPart(worldId_, true);
  }
}

void TriggerVolume::OnDisable() {
  if (worldId_ < 0) return;
  // Queued for destruction, with its object or alone: from then on it takes part in nothing.
  if (IsBeingDestroyed()) {
    engine().triggers().Remove(worldId_);
    worldId_ = -1;
    return;
  }
  engine().triggers().SetTakingPart(worldId_, false);
}

void TriggerVolume::OnDestroy() {
  // Already -1 if OnDisable removed the volume, so it is not removed twice.
  if (worldId_ < 0) return;
  engine().triggers().Remove(worldId_);
  worldId_ = -1;
}

void TriggerVolume::ShapeChanged() {
  if (worldId_ >= 0) engine().triggers().ShapeChanged(worldId_);
}

}  // namespace sushi
