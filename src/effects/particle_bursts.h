#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "effects/effect_settings.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class MeshRenderer;

// A pool of particle effects of one look (a sparkle, a burst): `Play` sets one off at a point,
// its particles fly out and up around it, shrink and fade, and it parks again, hidden. The pool is
// made when the component wakes, `pool` effects of `count` particles each, so playing allocates
// nothing; with every effect playing, one more restarts the oldest. Looks only: it reads the
// game clock and nothing else of the game.
class ParticleBursts : public Component {
 public:
  // Designer values, read before the component wakes.
  EffectSettings::Particles settings;

  // Sets one effect off at the world point `at`.
  void Play(glm::vec3 at);
  // Effects playing now.
  int Playing() const { return playing_; }
  // The particles of the effect that started last, in their order around the point (empty
  // before the first); for tests.
  const std::vector<Handle<MeshRenderer>>& LastParticles() const;

  void Awake() override;
  void Update() override;

 private:
  struct Shot {
    Handle<GameObject> root;
    std::vector<Handle<MeshRenderer>> particles;
    double startedAt = 0.0;
    bool isPlaying = false;
  };

  void Pose(Shot& shot, float t) const;
  void Park(Shot& shot);
  static void Show(Shot& shot, bool shown);

  std::vector<Shot> shots_;
  // The shot the next Play takes: they start in turn, so it is always the oldest.
  std::size_t next_ = 0;
  int playing_ = 0;
  std::vector<Handle<MeshRenderer>> none_;
};

}  // namespace sushi
