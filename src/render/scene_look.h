#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace sushi {

// The light and air of a scene: one directional light, a sky-and-ground ambient, and for the
// underwater scene a tint, distance fog and moving caustics.
struct SceneLook {
  glm::vec3 clearColor{0.0f};
  glm::vec3 lightDirection{0.0f, 1.0f, 0.0f};  // toward the light
  glm::vec3 lightColor{1.0f};
  glm::vec3 skyAmbient{0.5f};
  glm::vec3 groundAmbient{0.3f};
  glm::vec3 tint{1.0f};
  glm::vec3 fogColor{0.0f};
  float fogDensity = 0.0f;  // per world unit; 0 is clear air
  float causticStrength = 0.0f;

  // The scene under water, where figures swim.
  static constexpr std::string_view kUnderwaterScene = "Water";

  // The warm restaurant of the land scene, or the blue water of the underwater scene.
  static SceneLook ForScene(std::string_view sceneName);
};

}  // namespace sushi
