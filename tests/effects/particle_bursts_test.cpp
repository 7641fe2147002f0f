#include "effects/particle_bursts.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"

namespace sushi {
namespace {

// A pool of two effects of four particles, 0.5 s long, made in a bare scene.
class ParticleBurstsTest : public ::testing::Test {
 protected:
  ParticleBurstsTest() {
    Engine::BuildScope scope(engine);
    bursts = &engine.CreateObject("Bursts").AddComponent<ParticleBursts>();
    bursts->settings = {{1.0f, 0.8f, 0.2f, 1.0f}, 4, 0.2f, 1.0f, 0.5f, 0.5f, 2};
  }

  void StepSeconds(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame) engine.Step();
  }
  // The particle's offset from the point it was played at.
  glm::vec3 Offset(std::size_t particle) const {
    return bursts->LastParticles()[particle]->transform().localPosition();
  }
  float Size(std::size_t particle) const {
    return bursts->LastParticles()[particle]->transform().localScale().x;
  }
  // Particles drawn, of every effect of the pool.
  int ShownParticles() const {
    int shown = 0;
    for (Transform* root : bursts->transform().children()) {
      for (Transform* particle : root->children()) {
        shown += particle->gameObject().GetComponent<MeshRenderer>()->visible ? 1 : 0;
      }
    }
    return shown;
  }

  Engine engine;
  ParticleBursts* bursts = nullptr;
};

TEST_F(ParticleBurstsTest, TheParticlesFlyOutAndUpShrinkAndFadeAndTheEffectParks) {
  engine.Step();
  EXPECT_EQ(ShownParticles(), 0) << "the pool waits out of sight";
  bursts->Play({2.0f, 0.0f, 3.0f});
  EXPECT_EQ(ShownParticles(), 4);
  ASSERT_EQ(bursts->LastParticles().size(), 4u);
  EXPECT_EQ(bursts->LastParticles()[0]->gameObject().transform().parent()->position(),
            glm::vec3(2.0f, 0.0f, 3.0f));
  EXPECT_EQ(Offset(0), glm::vec3(0.0f)) << "all start on the point";
  EXPECT_FLOAT_EQ(Size(0), 0.2f);
  StepSeconds(0.25);
  // Half way: the first particle out along +z, the second (an inner one) along +x and less far.
  EXPECT_GT(Offset(0).z, 0.5f);
  EXPECT_NEAR(Offset(0).x, 0.0f, 1e-4f);
  EXPECT_GT(Offset(1).x, 0.3f);
  EXPECT_LT(Offset(1).x, Offset(0).z) << "every other particle flies less far";
  EXPECT_GT(Offset(0).y, 0.3f) << "and up";
  EXPECT_LT(Size(0), 0.2f);
  EXPECT_GT(Size(0), 0.05f);
  StepSeconds(0.15);
  EXPECT_LT(bursts->LastParticles()[0]->color.a, 0.9f) << "fading over the second half";
  EXPECT_EQ(bursts->Playing(), 1);
  StepSeconds(0.15);
  EXPECT_EQ(bursts->Playing(), 0);
  EXPECT_EQ(ShownParticles(), 0) << "parked after its time";
}

TEST_F(ParticleBurstsTest, OneMoreThanThePoolRestartsTheOldest) {
  engine.Step();
  bursts->Play({0, 0, 0});
  StepSeconds(0.1);
  bursts->Play({5, 0, 0});
  StepSeconds(0.1);
  EXPECT_EQ(bursts->Playing(), 2);
  bursts->Play({9, 0, 0});
  EXPECT_EQ(bursts->Playing(), 2) << "the pool does not grow";
  EXPECT_EQ(bursts->transform().children().size(), 2u);
  EXPECT_EQ(bursts->LastParticles()[0]->gameObject().transform().parent()->position().x, 9.0f);
  EXPECT_EQ(Offset(0), glm::vec3(0.0f)) << "the oldest starts again from its new point";
  StepSeconds(0.42);  // 0.62 s: the one of (5, 0, 0), started at 0.1 s, ran out at 0.6 s
  EXPECT_EQ(bursts->Playing(), 1) << "the restarted one plays on to 0.7 s";
}

}  // namespace
}  // namespace sushi
