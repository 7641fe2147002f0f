/*
 * Each frame runs the stick, the smoothing, the walking decision, then the movement. The decision
 * goes out through onMoveChange before the agent moves, so the player's relay has already ended
 * the actor's running tweens when the first step is taken. Smoothing runs on without control, so a
 * held stick acts at once when control returns.
 */
#include "actors/movement.h"

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "core/instance.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/nav/nav_agent.h"

namespace sushi {

namespace {

constexpr float kDirectionEpsilon = 1e-5f;
constexpr float kWalkThreshold = 0.1f;
constexpr float kHiddenSquared = 1e-10f;

float Length(glm::vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

void Movement::setMove(bool value) {
  if (value == _mv) return;
  _mv = value;
  onMoveChange.Invoke(value);
}

void Movement::Start() {
  Handle<Player> actor = unit;
  onMoveChange.Subscribe([actor](bool value) {
    const Player* player = actor.get();
    if (player == nullptr) return;
    if (Animator* animator = player->animator.get()) animator->SetBool("Movement", value);
  });
  rotation = true;
}

glm::vec3 Movement::StickTarget() const {
  const Joystick* stick = joystick.get();
  if (stick == nullptr) return glm::vec3(0.0f);
  const glm::vec3 raw{stick->Horizontal(), 0.0f, stick->Vertical()};
  const float length = Length(raw);
  // Dividing by the length gives slight and full tilts the same target length 1; the epsilon
  // avoids dividing by zero for a centred stick.
  return length > kDirectionEpsilon ? raw / length : glm::vec3(0.0f);
}

void Movement::Update() {
  Player* player = unit.get();
  if (player == nullptr) return;
  const float dt = engine().clock().deltaTime();
  // The clamp stops a long frame from overshooting: with lerp 5, a 0.02 s frame closes 0.1 of the
  // gap, while 0.25 s would give 1.25 and is held at 1.
  const float t = std::clamp(dt * player->movementPreference.lerp, 0.0f, 1.0f);
  lerped += (StickTarget() - lerped) * t;
  // The smoothed stick is tested, so the walk runs on after release: closing 0.1 of the gap a
  // frame from length 1, it falls below 0.1 on the 22nd frame.
  const bool isWalking = player->control() && Length(lerped) > kWalkThreshold;
  setMove(isWalking);
  if (isWalking) {
    HideControlHint();
    Walk(*player, dt);
  }
  if (!player->land) PaceUnderwaterAnimation(*player, isWalking);
}

void Movement::HideControlHint() {
  GameObject* hint = controlUI.get();
  if (hint == nullptr) return;
  const glm::vec3 scale = hint->transform().localScale();
  if (glm::dot(scale, scale) >= kHiddenSquared) hint->transform().setLocalScale(glm::vec3(0.0f));
}

void Movement::Walk(Player& player, float dt) {
  const GameObject* axes = player.direction.get();
  const glm::vec3 right = axes != nullptr ? axes->transform().right() : glm::vec3(1, 0, 0);
  const glm::vec3 forward = axes != nullptr ? axes->transform().forward() : glm::vec3(0, 0, 1);
  const glm::vec3 d = right * lerped.x + forward * lerped.z;
  const Instance* instance = Instance::Singleton.get();
  // Without the instance the underwater speed is 0: the actor still turns but stays in place.
  const float underwaterSpeed = instance != nullptr ? instance->catcher().speed() : 0.0f;
  const float s = player.land ? player.movementPreference.speed : underwaterSpeed;
  if (NavAgent* agent = player.agent.get()) agent->Move(d * s * dt);
  if (rotation) {
    const float turn = std::min(dt * player.movementPreference.rotation, 1.0f);
    const glm::quat facing = LookRotation(d, glm::vec3(0, 1, 0));
    transform().setRotation(glm::slerp(transform().rotation(), facing, turn));
  }
}

void Movement::PaceUnderwaterAnimation(Player& player, bool isWalking) {
  Animator* animator = player.animator.get();
  if (animator == nullptr) return;
  if (!isWalking) {
    animator->speed = 1.0f;
    return;
  }
  const Instance* instance = Instance::Singleton.get();
  const float progress = instance != nullptr ? instance->catcher().upgrades.speed() : 0.0f;
  const glm::vec2 pace = player.movementPreference.animationSpeed;
  // With pace (1, 2.5) and progress 0.4 this is 1 + 1.5 x 0.4 = 1.6.
  animator->speed = pace.x + (pace.y - pace.x) * progress;
}

}  // namespace sushi
