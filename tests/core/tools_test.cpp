#include "core/tools.h"

#include <gtest/gtest.h>

#include "platform/component.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

TEST(ToolsTest, PercentageIsAHundredthTimesThePercentage) {
  EXPECT_FLOAT_EQ(Tools::Percentage(0.4f, 20.0f), 0.08f);
  EXPECT_FLOAT_EQ(Tools::Percentage(50.0f, 0.0f), 0.0f);
}

// The routine runs on a component of the caller's, which takes it along when its object goes.
class ToolsRoutine : public EngineTest {
 protected:
  Component& owner = engine.CreateObject("owner").AddComponent<Component>();
};

TEST_F(ToolsRoutine, WaitAndInvokeCallsAfterTheTimeUnlessTheOwnerDies) {
  engine.Step();
  int calls = 0;
  owner.StartRoutine(Tools::WaitAndInvokeCoroutine([&] { ++calls; }, 0.5));
  owner.StartRoutine(Tools::WaitAndInvokeCoroutine(nullptr, 0.5));  // no action: just waits
  StepSeconds(0.4);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.2);
  EXPECT_EQ(calls, 1);
  owner.StartRoutine(Tools::WaitAndInvokeCoroutine([&] { ++calls; }, 0.5));
  owner.gameObject().SetActive(false);
  StepSeconds(1.0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sushi
