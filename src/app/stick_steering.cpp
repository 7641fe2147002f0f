#include "app/stick_steering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/movement.h"
#include "actors/player.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"

namespace sushi {

namespace {

// The movement walks while its smoothed stick is longer than this (see Movement).
constexpr float kSteerWalkThreshold = 0.1f;
// Path points nearer than this are behind the player already.
constexpr float kSteerPassedPoint = 0.05f;
// A coast is predicted for at most this many frames.
constexpr int kSteerMostCoastFrames = 600;

// How far the player still walks when the stick lets go now: the movement's smoothed stick
// shrinks toward zero each frame, and the player walks at its length until it falls below the
// threshold.
float CoastDistance(const Player& player, float dt) {
  const Movement* movement = player.movement.get();
  if (movement == nullptr) return 0.0f;
  const float t = std::clamp(dt * player.movementPreference.lerp, 0.0f, 1.0f);
  float length = StickSteering::Flat(movement->lerped);
  float distance = 0.0f;
  for (int i = 0; i < kSteerMostCoastFrames; ++i) {
    length *= 1.0f - t;
    if (length <= kSteerWalkThreshold) break;
    distance += length * player.movementPreference.speed * dt;
  }
  return distance;
}

}  // namespace

float StickSteering::Flat(glm::vec3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

StickSteering::Result StickSteering::Toward(Engine& engine, const Player& player, glm::vec3 spot,
                                            float tolerance) {
  // The surface the player's own agent walks on; a look through the whole scene only without one.
  const NavAgent* walker = player.agent.get();
  const NavigationSurface* surface = walker != nullptr ? walker->surface.get() : nullptr;
  if (surface == nullptr) surface = NavigationSurface::Find(engine);
  const NavGeometry* geometry = surface != nullptr ? surface->surface() : nullptr;
  if (geometry == nullptr) return {std::nullopt, true};
  const glm::vec3 at = player.transform().position();
  const std::vector<glm::vec3> path =
      geometry->FindPath({at.x, 0.0f, at.z}, {spot.x, 0.0f, spot.z});
  if (path.empty() || Flat(path.back() - spot) > tolerance) return {std::nullopt, true};
  // The rest of the path, and the first point of it still ahead.
  float remaining = 0.0f;
  glm::vec3 from{at.x, 0.0f, at.z};
  std::optional<glm::vec3> ahead;
  for (const glm::vec3& point : path) {
    remaining += Flat(point - from);
    from = point;
    if (!ahead && Flat(point - at) > kSteerPassedPoint) ahead = point;
  }
  const float dt = engine.clock().deltaTime() > 0.0 ? static_cast<float>(engine.clock().deltaTime())
                                                    : static_cast<float>(Engine::kFixedStep);
  if (!ahead || remaining <= CoastDistance(player, dt)) return {};
  return {Straight(player, *ahead), false};
}

std::optional<glm::vec2> StickSteering::Straight(const Player& player, glm::vec3 point) {
  // The stick's axes are the world directions of the player's `direction` reference.
  glm::vec3 toward = point - player.transform().position();
  toward.y = 0.0f;
  const GameObject* axes = player.direction.get();
  glm::vec3 right = axes != nullptr ? axes->transform().right() : glm::vec3(1, 0, 0);
  glm::vec3 forward = axes != nullptr ? axes->transform().forward() : glm::vec3(0, 0, 1);
  right.y = 0.0f;
  forward.y = 0.0f;
  glm::vec2 stick{glm::dot(toward, right), glm::dot(toward, forward)};
  const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  if (length <= 0.0f) return std::nullopt;
  stick /= length;
  return glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace sushi
