/*
 * Gives actors their control switch and two tweened motions. The pose moves the actor's own
 * object, while the bounce chains three scalings on the pivot, each started by the completion of
 * the one before, so a missing pivot leaves out the bounce but not the pose.
 */
#include "actors/unit.h"

#include "core/tools.h"
#include "platform/engine.h"

namespace sushi {

namespace {

const glm::vec3 kSquash{1.1f, 0.9f, 1.1f};
const glm::vec3 kStretch{0.95f, 1.05f, 0.95f};
const glm::vec3 kRest{1.0f, 1.0f, 1.0f};

}  // namespace

void Unit::setControl(bool value) {
  _con = value;
  // The flag is already written here, so handlers that read control() see the new value.
  onControlChange.Invoke(value);
}

void Unit::Transform(std::optional<glm::vec3> position, std::optional<glm::vec3> rotation,
                     float duration) {
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(gameObject(), true);
  if (position) tweens.Move(gameObject(), {position->x, 0.0f, position->z}, duration);
  if (rotation) tweens.Rotate(gameObject(), {0.0f, rotation->y, 0.0f}, duration);
  ScaleTween(0.4f);
}

void Unit::ScaleTween(float duration) {
  GameObject* target = pivot.get();
  if (target == nullptr) return;
  TweenRunner& tweens = engine().tweens();
  tweens.Kill(*target, true);
  Handle<GameObject> bounced = pivot;
  // A bounce of 0.4 s runs its stages for 0.08, 0.14 and 0.18 s.
  tweens.Scale(*target, kSquash, Tools::Percentage(duration, 20.0f))
      .OnComplete([bounced, duration] {
        GameObject* stage2 = bounced.get();
        if (stage2 == nullptr) return;
        stage2->engine()
            .tweens()
            .Scale(*stage2, kStretch, Tools::Percentage(duration, 35.0f))
            .OnComplete([bounced, duration] {
              GameObject* stage3 = bounced.get();
              if (stage3 == nullptr) return;
              stage3->engine().tweens().Scale(*stage3, kRest, Tools::Percentage(duration, 45.0f));
            });
      });
}

}  // namespace sushi
