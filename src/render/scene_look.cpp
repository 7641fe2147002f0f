/*
 * Picks a scene's light and air by name: one exact match gives the water look, and every other
 * name gets the land's.
 */
#include "render/scene_look.h"

namespace sushi {

SceneLook SceneLook::ForScene(std::string_view sceneName) {
  SceneLook look;
  if (sceneName == kUnderwaterScene) {
    look.clearColor = {0.07f, 0.38f, 0.52f};
    look.lightDirection = glm::normalize(glm::vec3(0.2f, 1.0f, -0.35f));
    look.lightColor = {0.62f, 0.78f, 0.85f};
    look.skyAmbient = {0.45f, 0.62f, 0.72f};
    look.groundAmbient = {0.16f, 0.28f, 0.36f};
    look.tint = {0.78f, 0.93f, 1.0f};
    // Geometry fades into the same colour the frame is cleared to, so distant meshes melt into the
    // background instead of standing out as silhouettes.
    look.fogColor = look.clearColor;
    look.fogDensity = 0.045f;
    look.causticStrength = 0.22f;
    return look;
  }
  // Late-afternoon light from behind the camera's left shoulder, warm, with a soft blue sky fill.
  look.clearColor = {0.36f, 0.25f, 0.19f};
  look.lightDirection = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));
  look.lightColor = {0.56f, 0.5f, 0.41f};
  look.skyAmbient = {0.47f, 0.48f, 0.54f};
  look.groundAmbient = {0.33f, 0.28f, 0.26f};
  return look;
}

}  // namespace sushi
