/*
 * Checks how a backpack turns Set(number, max) into a blend weight and a crowd of swimming
 * figures. The fixture supplies one blend shape, a figure prefab, a child point and a range of box
 * sizes. The tests call Set, advance time with engine.Step, counting 60 steps as a second, and
 * read back weights, scales, tweens and positions. Figures that are no longer needed are expected
 * to be hidden and kept, which is why shown and existing ones are counted apart.
 */
#include "actors/backpack.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/blend_shapes.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

// A backpack whose figures swim in a box from 0.2 (empty) to 1.0 (full) across.
class BackpackTest : public EngineTest {
 protected:
  BackpackTest() {
    backpack.mesh =
        Handle<BlendShapes>(object.AddComponent<BlendShapes>(std::vector<std::string>{"Fill"}));
    backpack.fishPreferences.figure = &figure;
    backpack.fishPreferences.point = Handle<GameObject>(point);
    backpack.fishPreferences._radius = {0.2f, 1.0f};
  }

  float Weight() const { return backpack.mesh->GetWeight(0); }
  // A figure counts as shown at a local scale of exactly 1.
  int Shown() const {
    int shown = 0;
    for (const auto& fish : backpack.fishPreferences.fishInstance) {
      shown += fish->transform().localScale() == glm::vec3(1.0f) ? 1 : 0;
    }
    return shown;
  }
  // A figure counts as swimming while at least one tween runs on it, hidden or not.
  std::size_t Swimming() {
    std::size_t swimming = 0;
    for (const auto& fish : backpack.fishPreferences.fishInstance) {
      swimming += engine.tweens().CountOf(*fish) > 0 ? 1 : 0;
    }
    return swimming;
  }

  Prefab figure{"figure", [](GameObject&) {}};
  // Declaration order matters: the point needs the object as its parent and the backpack is added
  // to it, all before the constructor body uses them.
  GameObject& object = engine.CreateObject("backpack");
  GameObject& point = engine.CreateObject("point", &object);
  Backpack& backpack = object.AddComponent<Backpack>();
};

struct FillCase {
  std::string name;
  std::vector<std::pair<int, int>> sets;  // (number, max), in order
  float weight;
  int shown;
  // Figures in existence, hidden ones included: the highest number set so far.
  std::size_t figures;
};

class BackpackFill : public BackpackTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BackpackFill, SwellsWithTheHoldAndShowsOneFigurePerFish) {
  for (const auto& [number, max] : GetParam().sets) {
    backpack.Set(number, max);
    engine.Step();
  }
  EXPECT_FLOAT_EQ(Weight(), GetParam().weight);
  EXPECT_EQ(Shown(), GetParam().shown);
  EXPECT_EQ(backpack.fishPreferences.fishInstance.size(), GetParam().figures);
  EXPECT_EQ(Swimming(), GetParam().figures) << "hidden figures swim on";
}

// The weight is the fill in percent, capped at 100, while the figures are not capped: 12 of 10
// gives weight 100 and 12 figures. With capacity 0 the weight is 0 without fish and 100 with some.
INSTANTIATE_TEST_SUITE_P(
    Sets, BackpackFill,
    ::testing::Values(FillCase{"Empty", {{0, 10}}, 0.0f, 0, 0},
                      FillCase{"EmptiedAfterFive", {{5, 10}, {0, 10}}, 0.0f, 0, 5},
                      FillCase{"ThreeAfterFive", {{5, 10}, {3, 10}}, 30.0f, 3, 5},
                      FillCase{"AboveTheCapacity", {{12, 10}}, 100.0f, 12, 12},
                      FillCase{"NoCapacityEmpty", {{0, 0}}, 0.0f, 0, 0},
                      FillCase{"NoCapacityWithFish", {{2, 0}}, 100.0f, 2, 2}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return param.param.name; });

TEST_F(BackpackTest, FiguresSwimForEverInsideABoxThatGrowsWithTheFill) {
  // Steps through the given time and returns the largest distance from the centre on one axis,
  // over all figures and frames.
  auto widest = [this](double seconds) {
    float reach = 0.0f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      engine.Step();
      for (const auto& fish : backpack.fishPreferences.fishInstance) {
        const glm::vec3 p = glm::abs(fish->transform().localPosition());
        reach = std::max({reach, p.x, p.y, p.z});
      }
    }
    return reach;
  };
  // A fill of 2 / 10 gives 0.2 + 0.8 * 0.2 = 0.36.
  backpack.Set(2, 10);  // box 0.36 across: +-0.18
  EXPECT_LE(widest(6.0), 0.18f + 1e-5f);
  backpack.Set(10, 10);  // box 1.0 across: +-0.5
  const float reach = widest(10.0);
  EXPECT_LE(reach, 0.5f + 1e-5f);
  // Above the earlier limit of 0.18, so figures that stayed in the small box would fail.
  EXPECT_GT(reach, 0.3f) << "the full box is used";
  EXPECT_EQ(Swimming(), 10u);
}

TEST_F(BackpackTest, FiguresFaceTheWayTheySwimInsideTheBackpackWhileThePlayerTurns) {
  backpack.Set(1, 10);
  GameObject& fish = *backpack.fishPreferences.fishInstance.at(0);
  int moving = 0;
  int facing = 0;
  glm::vec3 last = fish.transform().localPosition();
  for (int frame = 0; frame < 6 * 60; ++frame) {
    object.transform().setEulerAngles({0.0f, 2.0f * static_cast<float>(frame), 0.0f});
    engine.Step();
    const glm::vec3 now = fish.transform().localPosition();
    // Nearly still frames are skipped, since a step of no length has no direction to compare.
    if (glm::length(now - last) > 1e-4f) {
      ++moving;
      // Taking out the point's world rotation puts the facing in the same space as the local
      // positions, so the player's turning cancels out.
      const glm::vec3 forward = glm::inverse(point.transform().rotation()) *
                                fish.transform().rotation() * glm::vec3(0, 0, 1);
      // A dot product above 0.99 allows about 8 degrees between facing and movement.
      facing += glm::dot(forward, glm::normalize(now - last)) > 0.99f ? 1 : 0;
    }
    last = now;
  }
  // With too few moving frames the share below would prove little.
  ASSERT_GT(moving, 60);
  // Only the short turns at the start of each swim point elsewhere.
  EXPECT_GT(facing, moving * 6 / 10) << facing << " of " << moving;
}

TEST_F(BackpackTest, WithoutAPointOnlyTheBlendShapeFollows) {
  // Set must cope without a point: 4 of 8 still gives weight 50, but no figure is made.
  backpack.fishPreferences.point.reset();
  backpack.Set(4, 8);
  EXPECT_FLOAT_EQ(Weight(), 50.0f);
  EXPECT_TRUE(backpack.fishPreferences.fishInstance.empty());
}

}  // namespace
}  // namespace sushi
