#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class UiImage;
class UiRect;

// The answer to a press or a step the game refuses: the element shakes sideways and its image
// flashes red, both dying away within a fraction of a second. A new refusal starts it over from
// where the element rests. It runs as a routine of its own, so an idle element costs nothing.
class RefusalFlash : public Component {
 public:
  static constexpr float kSeconds = 0.35f;
  // Reference pixels each way at the start of the shake, and swings a second.
  static constexpr float kShakePixels = 16.0f;
  static constexpr float kShakeHertz = 22.0f;

  // Designer values: what shakes (its anchored position) and what flashes (its colour).
  Handle<UiRect> rect;
  Handle<UiImage> image;
  glm::vec4 flashColor{0.92f, 0.22f, 0.2f, 1.0f};

  void Play();
  bool IsPlaying() const { return isPlaying_; }

  // Puts the element back at rest: a routine stopped halfway would leave it off its place.
  void OnDisable() override;

 private:
  Routine Run();
  void Apply(float elapsed);
  void Rest();

  bool isPlaying_ = false;
  glm::vec2 restPosition_{0.0f};
  glm::vec4 restColor_{1.0f};
};

}  // namespace sushi
