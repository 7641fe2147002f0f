#pragma once

#include <glm/glm.hpp>

namespace sushi {

// The looks of the effects the game plays where things happen, read by the level's "effects".
// They are looks only: nothing of the game's state depends on them.
struct EffectSettings {
  // Particles that fly out and up from a point, shrinking and fading as they go.
  struct Particles {
    glm::vec4 color{1.0f};
    // Particles in one effect, set out evenly around the point.
    int count = 8;
    // World units across at the start.
    float size = 0.15f;
    // World units out from the point, and up.
    float reach = 0.5f;
    float height = 0.5f;
    float seconds = 0.5f;
    // Effects that may play at once; one more restarts the oldest.
    int pool = 4;
  };
  // The numbers that rise where money changes hands: "+N" earned, "−N" paid.
  struct Numbers {
    glm::vec4 earnColor{0.62f, 1.0f, 0.38f, 1.0f};
    glm::vec4 payColor{1.0f, 0.52f, 0.36f, 1.0f};
    // The dark box behind a number, which keeps it readable on any floor.
    glm::vec4 boxColor{0.12f, 0.09f, 0.08f, 0.6f};
    // Reference pixels.
    float fontSize = 56.0f;
    // World units a number rises over its life.
    float rise = 1.5f;
    float seconds = 0.9f;
    // Money changing hands at the same place this soon after joins the number shown there.
    float joinSeconds = 0.45f;
    int pool = 8;
  };

  // On each money bundle the player picks up.
  Particles sparkle{{1.0f, 0.95f, 0.5f, 1.0f}, 8, 0.2f, 0.6f, 0.7f, 0.5f, 8};
  // Where a payment field is bought, as its builds rise.
  Particles burst{{1.0f, 0.82f, 0.3f, 1.0f}, 16, 0.26f, 1.8f, 1.4f, 0.7f, 2};
  Numbers numbers;
  // The balance on screen rolls to each new value over this long (0: it jumps).
  float rollSeconds = 0.5f;
};

}  // namespace sushi
