#include "tutorial/tutorial_bob.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"

namespace sushi {

void TutorialBob::Awake() {
  baseY_ = transform().localPosition().y;
}

void TutorialBob::Update() {
  if (periodSeconds <= 0.0f) return;
  // The game clock keeps the bob the same from run to run.
  const double phase = engine().clock().time() / static_cast<double>(periodSeconds);
  const float lift =
      heightUnits * 0.5f * (1.0f + static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)));
  glm::vec3 position = transform().localPosition();
  position.y = baseY_ + lift;
  transform().setLocalPosition(position);
}

}  // namespace sushi
