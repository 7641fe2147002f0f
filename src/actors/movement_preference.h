#pragma once

#include <glm/glm.hpp>

namespace sushi {

// How an actor walks, turns and smooths the stick; set by the level designer on the actor.
struct MovementPreference {
  // Walking speed on land, world units per second.
  float speed = 3.0f;
  // Turning rate: each frame turns by the fraction frame step x rotation.
  float rotation = 10.0f;
  // Stick smoothing rate: each frame closes the fraction frame step x lerp (at most all).
  float lerp = 5.0f;
  // Animation playback speed while walking underwater: x at speed-upgrade progress 0, y at 1.
  glm::vec2 animationSpeed{1.0f, 2.5f};
};

}  // namespace sushi
