#include "effects/particle_bursts.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/tween/ease.h"

namespace sushi {

namespace {

// Every other particle flies a little lower and less far, so that a ring reads as a spray.
constexpr float kInnerShare = 0.65f;

}  // namespace

void ParticleBursts::Awake() {
  const int pool = std::max(settings.pool, 0);
  const int count = std::max(settings.count, 0);
  shots_.resize(static_cast<std::size_t>(pool));
  for (int i = 0; i < pool; ++i) {
    Shot& shot = shots_[static_cast<std::size_t>(i)];
    GameObject& root =
        engine().CreateObject(fmt::format("{0} {1}", gameObject().name(), i), &gameObject());
    for (int p = 0; p < count; ++p) {
      GameObject& particle = engine().CreateObject("Particle", &root);
      MeshRenderer& look = particle.AddComponent<MeshRenderer>();
      // A cube turned on its corner catches the light as a glint.
      look.mesh = MeshRenderer::Mesh::Box;
      look.color = settings.color;
      look.visible = false;
      particle.transform().setLocalEulerAngles({45.0f, 45.0f * static_cast<float>(p), 45.0f});
      shot.particles.emplace_back(look);
    }
    shot.root = Handle<GameObject>(root);
  }
}

void ParticleBursts::Play(glm::vec3 at) {
  if (shots_.empty()) return;
  Shot& shot = shots_[next_];
  next_ = (next_ + 1) % shots_.size();
  GameObject* root = shot.root.get();
  if (root == nullptr) return;
  if (!shot.isPlaying) ++playing_;
  shot.isPlaying = true;
  shot.startedAt = engine().clock().time();
  root->transform().setPosition(at);
  Pose(shot, 0.0f);
  Show(shot, true);
}

const std::vector<Handle<MeshRenderer>>& ParticleBursts::LastParticles() const {
  if (shots_.empty()) return none_;
  const Shot& last = shots_[(next_ + shots_.size() - 1) % shots_.size()];
  return last.isPlaying ? last.particles : none_;
}

void ParticleBursts::Update() {
  if (playing_ == 0) return;
  const double now = engine().clock().time();
  const float seconds = std::max(settings.seconds, 1e-3f);
  for (Shot& shot : shots_) {
    if (!shot.isPlaying) continue;
    const float t = static_cast<float>((now - shot.startedAt) / static_cast<double>(seconds));
    if (t >= 1.0f) {
      Park(shot);
    } else {
      Pose(shot, t);
    }
  }
}

// Out along its own direction on an out-sine, up on an arc that tops out two thirds of the way,
// shrinking on an in-quad and fading over the second half.
void ParticleBursts::Pose(Shot& shot, float t) const {
  const std::size_t count = shot.particles.size();
  const float out = Evaluate(Ease::OutSine, t);
  const float up = std::sin(t * 2.4f);
  const float size = settings.size * (1.0f - Evaluate(Ease::InQuad, t));
  const float alpha = settings.color.a * std::min(1.0f, 2.0f * (1.0f - t));
  for (std::size_t p = 0; p < count; ++p) {
    MeshRenderer* look = shot.particles[p].get();
    if (look == nullptr) continue;
    const float share = p % 2 == 0 ? 1.0f : kInnerShare;
    const float angle = 6.2831853f * static_cast<float>(p) / static_cast<float>(count);
    const glm::vec3 direction{std::sin(angle), 0.0f, std::cos(angle)};
    look->transform().setLocalPosition(direction * (settings.reach * share * out) +
                                       glm::vec3(0.0f, settings.height * share * up, 0.0f));
    look->transform().setLocalScale(glm::vec3(size * share));
    look->color.a = alpha;
  }
}

void ParticleBursts::Park(Shot& shot) {
  shot.isPlaying = false;
  --playing_;
  Show(shot, false);
}

// Hidden, not switched off: switching objects on and off walks and lists their trees, and a pool
// that plays every frame would pay that every frame.
void ParticleBursts::Show(Shot& shot, bool shown) {
  for (const Handle<MeshRenderer>& particle : shot.particles) {
    if (MeshRenderer* look = particle.get()) look->visible = shown;
  }
}

}  // namespace sushi
