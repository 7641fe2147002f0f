#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace sushi {

class Engine;
class Player;

// The stick a person gives to walk the player to a spot: along the navigation surface's path,
// letting go early enough that the player coasts to a stop on the spot. Scenario walks and the
// autoplay bot both steer with it, so both walk as a hand on the stick would.
class StickSteering {
 public:
  struct Result {
    // The stick for this frame; none to let go (the player coasts onto the spot).
    std::optional<glm::vec2> stick;
    // No path reaches the spot (within `tolerance`), or the scene has no navigation surface.
    bool unreachable = false;
  };

  // How near the end of a path must come to the spot for the spot to count as reached.
  static constexpr float kReachedDistance = 0.1f;

  // The stick that walks `player` toward `spot` this frame.
  static Result Toward(Engine& engine, const Player& player, glm::vec3 spot,
                       float tolerance = kReachedDistance);
  // The stick that points the player straight at `point`, in the axes of its `direction`
  // reference; none when it stands on the point.
  static std::optional<glm::vec2> Straight(const Player& player, glm::vec3 point);
  // The distance between two points on the ground, height left out.
  static float Flat(glm::vec3 v);
};

}  // namespace sushi
