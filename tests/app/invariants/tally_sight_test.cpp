// The invariant checks find the counted components again only when a scene may hold new ones: in
// a new scene, or when the scene holds more objects than ever before.

#include <gtest/gtest.h>

#include "app/invariants/game_tally.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

class TallySightTest : public testing::EngineTest {
 protected:
  Stack& MakeStack(const char* name) { return engine.CreateObject(name).AddComponent<Stack>(); }

  int Alive() const {
    int alive = 0;
    for (const Handle<Stack>& stack : sight.stacks) alive += stack ? 1 : 0;
    return alive;
  }

  TallySight sight;
};

TEST_F(TallySightTest, FindsStacksInANewSceneAndAtANewHighOfItsObjects) {
  MakeStack("Drop");
  engine.CreateObject("customer");
  sight.Refresh(engine, 1);
  ASSERT_EQ(Alive(), 1);

  // A customer leaves: fewer objects, nothing to look for; a destroyed stack drops out by itself.
  engine.Destroy(*engine.objects().back());
  engine.Step();
  sight.Refresh(engine, 1);
  EXPECT_EQ(Alive(), 1);

  // Past the high, a new stack is found.
  MakeStack("Counter");
  MakeStack("Table");
  sight.Refresh(engine, 1);
  EXPECT_EQ(Alive(), 3);

  // A new scene is always looked at, whatever its count.
  sight.Refresh(engine, 2);
  EXPECT_EQ(Alive(), 3);
  EXPECT_EQ(sight.stacks.size(), 3u) << "looked at afresh, not added twice";
}

}  // namespace
}  // namespace sushi
