#pragma once

#include <glm/glm.hpp>

#include "content/level/json_reader.h"

namespace sushi {

// The level data's "camera": how the follow camera looks at the player in both scenes.
struct CameraSettings {
  glm::vec3 offset{0.0f, 15.0f, -10.5f};
  glm::vec3 eulerAngles{55.0f, 0.0f, 0.0f};
  float sharpness = 6.0f;
  // On land, the width in world units the view shows at least across the player's spot: a
  // portrait window backs the camera off until it fits. 0 leaves the offset as it is.
  float viewWidth = 9.5f;
};

// The level data's "fishCounter": the panel of caught fish on the screen, in reference pixels.
struct FishCounterSettings {
  // The panel's top-left corner from the screen's top-left corner, y up.
  glm::vec2 position{40.0f, -240.0f};
  float rowHeight = 84.0f;
  glm::vec4 panelColor{0.12f, 0.09f, 0.08f, 0.55f};
  glm::vec4 iconColor{0.98f, 0.62f, 0.38f, 1.0f};
  glm::vec4 textColor{1.0f};
  // A row of a kind: its width, and its icon, a square of the row height less twice the inset,
  // that far in from the row's left end.
  float rowWidth = 220.0f;
  float iconInset = 8.0f;
};

// Their field tables.
const Fields<CameraSettings>& CameraFields();
const Fields<FishCounterSettings>& FishCounterFields();

}  // namespace sushi
