/*
 * Follows the drawn body of one tentacle through a catch. Each test puts a salmon in reach, steps
 * the engine to a chosen moment of the cycle and reads the arm's segment and tip renderers, first
 * for visibility and then for shape.
 */
#include "fishing/tentacle_arm.h"

#include <gtest/gtest.h>

#include "fishing/water_scene.h"
#include "platform/mesh_renderer.h"

namespace sushi {
namespace {

using testing::WaterScene;

class TentacleArmTest : public WaterScene {
 protected:
  TentacleArmTest() { BuildField(); }

  TentacleArm& Arm() const { return *TentacleAt(0).gameObject().GetComponent<TentacleArm>(); }
  // One visible piece is enough for true, so a false result proves that the segments and the tip
  // piece are all hidden.
  bool AnyShown() const {
    for (const Handle<MeshRenderer>& piece : Arm().segments) {
      if (piece->visible) return true;
    }
    return Arm().tipPiece->visible;
  }
};

TEST_F(TentacleArmTest, IsHiddenUntilItReachesOutAndAgainOnceDrawnIn) {
  PutFish({0, 0, 2.5f}, salmon);
  engine.Step();
  ASSERT_EQ(Arm().segments.size(), 8u);
  EXPECT_FALSE(AnyShown());
  // The first cycle sends the tentacle at 1 s, so this looks 0.1 s into the reach.
  StepSeconds(1.1);  // reaching out
  EXPECT_TRUE(AnyShown());
  StepSeconds(1.0);  // 2.1 s: the body is drawn in
  EXPECT_FALSE(AnyShown());
}

TEST_F(TentacleArmTest, BendsInAChainOfJoinedSegmentsFromTheRootToTheTip) {
  PutFish({0, 0, 2.5f}, salmon);
  engine.Step();
  StepSeconds(1.3);  // stretched out, the tip on its way to the fish
  const TentacleArm& arm = Arm();
  const glm::vec3 root = arm.root->transform().position();
  const glm::vec3 end = arm.tip->transform().position();
  glm::vec3 previousEnd = root;
  for (const Handle<MeshRenderer>& piece : arm.segments) {
    const Transform& at = piece->transform();
    // A segment is centred on its position with its length along its own up axis, so half the y
    // scale either way gives its two ends.
    const glm::vec3 halfway = at.up() * (at.localScale().y * 0.5f);
    const glm::vec3 start = at.position() - halfway;
    // Each segment starts where the one before it ended (within its joint overlap).
    EXPECT_LT(glm::length(start - previousEnd), at.localScale().x) << piece->gameObject().name();
    previousEnd = at.position() + halfway;
  }
  EXPECT_LT(glm::length(previousEnd - end), 0.2f) << "the last segment ends at the tip";
  const glm::vec3 middle = arm.segments[arm.segments.size() / 2]->transform().position();
  EXPECT_GT(middle.y, (root.y + end.y) * 0.5f + 0.2f) << "the arm arches above the straight line";
  EXPECT_GT(arm.segments.front()->transform().localScale().x,
            arm.segments.back()->transform().localScale().x)
      << "it tapers toward the tip";
}

}  // namespace
}  // namespace sushi
