#pragma once

#include "platform/component.h"

namespace sushi {

// Bobs its object up and down about where it was built, so that the guide arrow catches the eye.
// Only the arrow's model carries it; the tutorial moves the arrow's root.
class TutorialBob : public Component {
 public:
  float heightUnits = 0.25f;
  float periodSeconds = 1.2f;

  void Awake() override;
  void Update() override;

 private:
  float baseY_ = 0.0f;
};

}  // namespace sushi
