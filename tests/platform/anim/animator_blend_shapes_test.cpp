/*
 * Checks the weights of named blend shapes: lookup by index and name, clamping, indices outside
 * the range and the lack of per-frame cost. The tests share a fixture whose component has two
 * shapes, and they read back what they set.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/blend_shapes.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

class BlendShapesTest : public EngineTest {
 protected:
  BlendShapes& shapes = engine.CreateObject("backpack")
                            .AddComponent<BlendShapes>(std::vector<std::string>{"Fill", "Flap"});
};

TEST_F(BlendShapesTest, ShapesAreFoundByIndexAndNameAndStartEmpty) {
  EXPECT_EQ(shapes.shapeCount(), 2);
  EXPECT_EQ(shapes.FindShape("Flap"), 1);
  EXPECT_EQ(shapes.FindShape("Lid"), -1);
  EXPECT_EQ(shapes.ShapeName(0), "Fill");
  EXPECT_EQ(shapes.ShapeName(7), "");
  EXPECT_EQ(shapes.GetWeight(0), 0.0f);
}

TEST_F(BlendShapesTest, WeightsStayWithinNoneAndFull) {
  struct Case {
    float set;
    float read;
  };
  // Weights run from 0 to 100 and anything beyond is cut to the nearer end. NaN needs its own case
  // because it compares false with both bounds and can slip through a plain clamp; it must read as
  // 0.
  const Case cases[] = {{30.0f, 30.0f},
                        {100.0f, 100.0f},
                        {140.0f, 100.0f},
                        {-5.0f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    shapes.SetWeight(0, c.set);
    EXPECT_EQ(shapes.GetWeight(0), c.read) << "set " << c.set;
  }
  EXPECT_EQ(shapes.GetWeight(1), 0.0f) << "the other shape is untouched";
}

TEST_F(BlendShapesTest, AnIndexTheMeshLacksIsIgnored) {
  // With two shapes, 2 is the first index past the end. Reading it gives 0, just like an empty
  // shape.
  shapes.SetWeight(2, 50.0f);
  shapes.SetWeight(-1, 50.0f);
  EXPECT_EQ(shapes.GetWeight(2), 0.0f);
  EXPECT_EQ(shapes.GetWeight(0), 0.0f);
  EXPECT_EQ(shapes.GetWeight(1), 0.0f);
}

TEST_F(BlendShapesTest, CostsNoPerFrameWork) {
  StepFrames(2);
  // Weights change through calls alone, so the component must not join the objects updated in a
  // frame.
  EXPECT_EQ(engine.UpdatingCount(), 0u);
}

}  // namespace
}  // namespace sushi
