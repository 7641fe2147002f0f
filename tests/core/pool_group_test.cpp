/*
 * Exercises object pooling: a PoolManager hands out a PoolGroup for a template, Get takes a free
 * member or makes one, and Kill switches a member off so that a later Get can return it. The tests
 * tell reuse from creation by comparing addresses and Count.
 */
#include <gmock/gmock.h>

#include "core/pool_manager.h"
#include "support/engine_fixture.h"

namespace sushi {
namespace {

using testing::EngineTest;

class Pools : public EngineTest {
 protected:
  Prefab bundle{"bundle", [](GameObject&) {}};
  Prefab other{"other", [](GameObject&) {}};
  PoolManager& pools = engine.CreateObject("pools").AddComponent<PoolManager>();
};

TEST_F(Pools, NewestRegistryIsTheSingleton) {
  EXPECT_TRUE(PoolManager::Singleton.Is(&pools));
  PoolManager& next = engine.CreateObject("next").AddComponent<PoolManager>();
  // The newer component takes over although the first one still exists.
  EXPECT_TRUE(PoolManager::Singleton.Is(&next));
}

TEST_F(Pools, FromReturnsOnePoolPerTemplate) {
  EXPECT_EQ(&pools.From(bundle), &pools.From(bundle));
  EXPECT_NE(&pools.From(bundle), &pools.From(other));
  EXPECT_EQ(&pools.From(bundle).Root(), &bundle);
}

TEST_F(Pools, FreeMembersAreReusedInTheOrderTheyWereAdded) {
  PoolGroup& pool = pools.From(bundle);
  GameObject& first = pool.Get(glm::vec3(1, 0, 0));
  GameObject& second = pool.Get(glm::vec3(2, 0, 0));
  EXPECT_NE(&first, &second);
  EXPECT_EQ(pool.Count(), 2u);
  // Freed in reverse on purpose: second is free before first, yet Get returns first, so reuse
  // follows the order of joining the pool.
  pool.Kill(second);
  pool.Kill(first);
  EXPECT_FALSE(first.activeSelf());
  GameObject& again = pool.Get(glm::vec3(5, 0, 0), QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_EQ(again.transform().position(), glm::vec3(5, 0, 0));
  EXPECT_NEAR(again.transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(pool.Count(), 2u);
}

TEST_F(Pools, GetWithoutPlaceUsesTheOriginAndNoRotation) {
  PoolGroup& pool = pools.From(bundle);
  // This pose differs from the default in both position and rotation, so a reused member that kept
  // either would fail below.
  GameObject& member = pool.Get(glm::vec3(3, 3, 3), QuatFromEuler({0, 45, 0}));
  pool.Kill(member);
  GameObject& again = pool.Get();
  EXPECT_EQ(again.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(again.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(Pools, KillOfAForeignObjectIsLoggedAndIgnored) {
  std::vector<std::string> errors;
  engine.log().SetListener([&](DebugLog::Kind kind, std::string_view text) {
    if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
  });
  GameObject& stranger = engine.CreateObject("stranger");
  pools.From(bundle).Kill(stranger);
  EXPECT_TRUE(stranger.activeSelf());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Attempt to kill non-pool object! (stranger)");
}

TEST_F(Pools, AddedObjectsAndDestroyedMembers) {
  PoolGroup& pool = pools.From(bundle);
  GameObject& adopted = engine.CreateObject("adopted");
  pool.Add(adopted);
  // Adding the same object twice must leave a single entry, or one object could be handed out to
  // two callers.
  pool.Add(adopted);
  EXPECT_EQ(pool.Count(), 1u);
  pool.Kill(adopted);
  engine.Destroy(adopted);
  engine.Step();
  // A destroyed member is never handed out again.
  GameObject& fresh = pool.Get();
  // A member made from the template bears its name, which tells it from the object called adopted.
  EXPECT_EQ(fresh.name(), "bundle");
}

}  // namespace
}  // namespace sushi
