/*
 * Sends each child droplet outward and upward while it shrinks to nothing, then destroys the whole
 * object when the same time is up.
 */
#include "actors/player_splash.h"

#include <vector>

#include "platform/engine.h"

namespace sushi {

void PlayerSplash::Start() {
  TweenRunner& tweens = engine().tweens();
  // A snapshot: the tree must not change under the walk.
  std::vector<Transform*> droplets = transform().children();
  for (Transform* droplet : droplets) {
    glm::vec3 out = droplet->localPosition();
    out.y = 0.0f;
    const float length = glm::length(out);
    // A droplet exactly above or at the centre has no outward direction; zero avoids the division
    // and lets it rise straight up.
    const glm::vec3 direction = length > 0.0f ? out / length : glm::vec3(0.0f);
    const glm::vec3 to = droplet->localPosition() + direction * reach + glm::vec3(0, height, 0);
    tweens.LocalMove(droplet->gameObject(), to, lifetimeSeconds).SetEase(Ease::OutSine);
    tweens.Scale(droplet->gameObject(), 0.0f, lifetimeSeconds).SetEase(Ease::InQuad);
  }
  Invoke([this] { engine().Destroy(gameObject()); }, lifetimeSeconds);
}

}  // namespace sushi
