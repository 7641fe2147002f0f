#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player.h"
#include "content/scenes/game_content.h"
#include "content/scenes/land_scene.h"
#include "content/scenes/scene_hub.h"
#include "platform/engine.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"
#include "shipped_level.h"

namespace sushi {
namespace {

bool ResumeSameBits(glm::vec3 a, glm::vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The shipped level's land scene, run again and again on one store, as a player who quits and
// comes back: each run starts where the last one saved the player.
class PlayerResume : public testing::ChangedLevelTest {
 protected:
  // A new run; its first frame has run when it returns.
  void Launch() { LaunchLand(testing::ShippedLevelJson()); }
  glm::vec3 Standing() const { return engine->FindObjectOfType<Player>()->transform().position(); }
  glm::vec3 Saved() const {
    return {store.GetFloat("position_x"), store.GetFloat("position_y"),
            store.GetFloat("position_z")};
  }
  // The run is on a save of `saved` from its start: it stands there, and its own saves write it
  // back unchanged.
  void ExpectResumedAt(glm::vec3 saved) {
    Launch();
    EXPECT_TRUE(ResumeSameBits(Standing(), saved)) << Describe(Standing());
    StepSeconds(1.5);
    EXPECT_TRUE(ResumeSameBits(Standing(), saved)) << Describe(Standing());
    EXPECT_TRUE(ResumeSameBits(Saved(), saved)) << "saved again as " << Describe(Saved());
  }
  static std::string Describe(glm::vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
  }
};

// A save that holds a point on the edge of the walkable floor (the agent touching an obstacle or
// the floor's edge) is taken as it is.
TEST_F(PlayerResume, APositionSavedOnAnEdgeResumesThere) {
  Launch();
  const NavGeometry& surface = *NavigationSurface::Find(*engine)->surface();
  const float radius = surface.AgentRadius();
  // From where the edge should be, the first float toward the walkable side that is walkable: on
  // the edge, as far as rounding lets a point be.
  const auto onTheEdge = [&](glm::vec3 p, glm::vec3 toward) {
    for (int i = 0; i < 8 && !surface.IsWalkable(p); ++i) {
      p = {std::nextafter(p.x, p.x + toward.x), 0, std::nextafter(p.z, p.z + toward.z)};
    }
    EXPECT_TRUE(surface.IsWalkable(p));
    return p;
  };
  // The front plants stand at (4.9, -6.8) and (-4.9, -6.8), 0.8 square; the restaurant floor runs
  // to x = 5.6 and z = -7.6.
  const std::vector<glm::vec3> saves = {
      onTheEdge({4.9f - (0.4f + radius), 0, -6.8f + (0.4f + radius)}, {-1, 0, 1}),
      onTheEdge({-4.9f + (0.4f + radius), 0, -6.5f}, {1, 0, 0}),
      onTheEdge({-4.7f, 0, -6.8f + (0.4f + radius)}, {0, 0, 1}),
      onTheEdge({5.6f - radius, 0, 2}, {-1, 0, 0}),
      onTheEdge({-5.6f + radius, 0, -7.6f + radius}, {1, 0, 1}),
  };
  for (const glm::vec3 saved : saves) {
    SCOPED_TRACE(Describe(saved));
    store.SetFloat("position_x", saved.x);
    store.SetFloat("position_y", saved.y);
    store.SetFloat("position_z", saved.z);
    ExpectResumedAt(saved);
  }
}

}  // namespace
}  // namespace sushi
