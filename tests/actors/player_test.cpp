/*
 * Checks the player's start, its saved position, its return from the water and the parts it
 * carries. What happens on the first frame depends on what was prepared before it: a saved
 * position, a pending return from a dive or fish already in the hold, so these tests set that up
 * and only then step. Store writes are recorded with their frame number, which lets the saving
 * tests check when a write happened as well as what was written. Later changes to rope, outfit,
 * backpack and animation are made by direct calls and followed over frames.
 */
#include "actors/player.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player_scene.h"

namespace sushi {
namespace {

using testing::PlayerScene;

// What the store was told, with the frame it was told in.
struct Write {
  std::int64_t frame = 0;
  std::string key;
  float value = 0.0f;
};

class PlayerTest : public PlayerScene {
 protected:
  explicit PlayerTest(bool land = true) : PlayerScene(land) {
    // Installed after the scene is built, so writes made during building are not recorded. It also
    // hears the SetFloat calls a test makes itself, and such a test has to clear the list before
    // checking it.
    store.SetObserver({.onSetFloat = [this](std::string_view key, float value) {
      writes.push_back({engine.clock().frameCount(), std::string(key), value});
    }});
  }

  // Gives one entry per write in the order they came, so a key saved twice in one frame would show
  // up twice.
  std::vector<std::int64_t> FramesWriting(const std::string& key) const {
    std::vector<std::int64_t> frames;
    for (const Write& write : writes) {
      if (write.key == key) frames.push_back(write.frame);
    }
    return frames;
  }

  std::vector<Write> writes;
};

class UnderwaterPlayer : public PlayerTest {
 protected:
  UnderwaterPlayer() : PlayerTest(false) {}
};

TEST_F(PlayerTest, FreshStartKeepsThePlacedPoseWithControlOutfitHiddenAndRopeIn) {
  player->transform().setPosition({3, 0, -2});
  outfit->transform().setLocalScale(glm::vec3(1.0f));
  // A y of 2 shows that the rope is really pulled in. Only y goes to 0, and the width in x and z
  // is kept.
  rope->transform().setLocalScale({1, 2, 1});
  engine.Step();
  EXPECT_EQ(Position(), glm::vec3(3, 0, -2));
  EXPECT_TRUE(player->control());
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(rope->transform().localScale(), glm::vec3(1, 0, 1));
  EXPECT_EQ(camera->target(), &player->gameObject());
  EXPECT_EQ(hub->player.get(), player);
}

TEST_F(PlayerTest, JoinsAHubThatWokeAfterItOnItsFirstFrame) {
  // A hub that wakes after the player takes over as the scene's hub.
  GameManager& later = engine.CreateObject("later hub").AddComponent<GameManager>();
  // Joining takes place on the first frame and not on creation, so the hub has no player yet.
  EXPECT_FALSE(later.player);
  engine.Step();
  EXPECT_EQ(later.player.get(), player);
}

TEST_F(PlayerTest, SavesItsLandPositionOnceASecond) {
  engine.Step();
  Stick({1, 0});
  StepSeconds(2.5);
  // At 60 frames a second the run of 1 + 150 frames contains two saves, and the third would fall
  // on frame 180.
  EXPECT_EQ(FramesWriting("position_x"), (std::vector<std::int64_t>{60, 120}));
  EXPECT_EQ(FramesWriting("position_y"), (std::vector<std::int64_t>{60, 120}));
  EXPECT_EQ(FramesWriting("position_z"), (std::vector<std::int64_t>{60, 120}));
  EXPECT_GT(store.GetFloat("position_x"), 2.0f) << "where it stood at 2 s";
  // The last save was on frame 120 and the player has walked on for half a second since, so the
  // stored x lags behind.
  EXPECT_LT(store.GetFloat("position_x"), Position().x);

  player->disableSaves = true;  // the dive began
  writes.clear();
  // Two seconds would hold at least one save if saving were still on.
  StepSeconds(2.0);
  EXPECT_TRUE(writes.empty());
}

TEST_F(PlayerTest, StartsWhereItWasLastSaved) {
  store.SetFloat("position_x", 4.5f);
  store.SetFloat("position_y", 0.0f);
  store.SetFloat("position_z", -7.0f);
  // A placed pose that differs from the saved one, so the check shows which of the two wins.
  player->transform().setPosition({1, 0, 1});
  StepFrames(10);
  EXPECT_EQ(Position(), glm::vec3(4.5f, 0, -7)) << "and the agent holds it there";
  Stick({0, 1});
  StepSeconds(0.5);
  EXPECT_NEAR(Position().x, 4.5f, 1e-4f);
  EXPECT_GT(Position().z, -7.0f);
}

TEST_F(UnderwaterPlayer, NeitherRestoresNorSavesTheLandPosition) {
  store.SetFloat("position_x", 4.5f);
  store.SetFloat("position_y", 0.0f);
  store.SetFloat("position_z", -7.0f);
  // The three SetFloat calls above were recorded too and must not count as saves by the player.
  writes.clear();
  player->transform().setPosition({1, 0, 1});
  Stick({1, 0});
  StepSeconds(2.5);
  EXPECT_GT(Position().x, 2.0f) << "it started at its own spawn point";
  EXPECT_EQ(Position().z, 1.0f);
  EXPECT_TRUE(writes.empty());
}

class BackFromTheWater : public PlayerTest {
 protected:
  BackFromTheWater() {
    // Set before the first step, which picks it up and puts the player at the water point instead
    // of its placed pose.
    instance->returnStruct = ReturnStruct(water, land);
    // Hidden beforehand, so an outfit at full scale after the first frame was put on by the return
    // itself.
    outfit->transform().setLocalScale(glm::vec3(0.0f));
  }

  int Splashes() const {
    int count = 0;
    for (const auto& object : engine.objects()) count += object->name() == "splash" ? 1 : 0;
    return count;
  }

  const glm::vec3 water{6, 0, -8};
  const glm::vec3 land{6, 0, -4};
};

TEST_F(BackFromTheWater, JumpsAshoreAndGetsControlBackAsItLands) {
  engine.Step();  // 0 s
  EXPECT_EQ(Position(), water);
  EXPECT_FALSE(player->control());
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(1.0f)) << "outfit on at once";

  StepFrames(12);  // 0.2 s: turns toward the land point and jumps
  // From z -8 to z -4 with x unchanged, the way ashore is straight along +z.
  EXPECT_NEAR(glm::dot(player->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
  EXPECT_TRUE(animator->IsInState("Jump", 1));
  EXPECT_EQ(animator->CurrentStateName(0), "Idle");
  EXPECT_EQ(Splashes(), 0);

  StepFrames(12);  // 0.4 s: the splash where it left the water
  EXPECT_EQ(Splashes(), 1);
  StepSeconds(0.4);  // 0.8 s: still in the air
  EXPECT_FALSE(player->control());
  EXPECT_GT(Position().y, 0.0f);

  // The landing falls between 0.8 s and 0.87 s. Control, the agent and the exact land position are
  // all expected by then, while the bounce and the shrinking outfit still need time.
  StepSeconds(0.07);  // 0.87 s: landed
  EXPECT_TRUE(player->control());
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(Position(), land);
  EXPECT_NE(player->pivot->transform().localScale(), glm::vec3(1.0f)) << "bouncing";
  StepSeconds(0.45);
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(0.0f)) << "the outfit shrank away";
  EXPECT_EQ(player->pivot->transform().localScale(), glm::vec3(1.0f)) << "bounced and rested";

  Stick({1, 0});
  StepSeconds(0.5);
  EXPECT_GT(Position().x, land.x) << "walks on from the land point";
}

TEST_F(BackFromTheWater, SplashAppearsWhereThePlayerIsAtThatMoment) {
  engine.Step();
  StepSeconds(0.4);
  const GameObject* created = nullptr;
  for (const auto& object : engine.objects()) {
    if (object->name() == "splash") created = object.get();
  }
  ASSERT_NE(created, nullptr);
  const glm::vec3 at = created->transform().position();
  // The splash has a fixed height of -0.2, while its x and z come from where the player is at that
  // moment. A z strictly between -8 and -4 shows that the jump is under way.
  EXPECT_EQ(at.y, -0.2f);
  EXPECT_NEAR(at.x, 6.0f, 1e-5f);
  EXPECT_GT(at.z, water.z) << "it has started its jump";
  EXPECT_LT(at.z, land.z);
}

TEST_F(PlayerTest, BackpackFollowsTheHoldWhileThePlayerIsEnabled) {
  FishObject fish{"fish"};
  engine.Step();
  auto weight = [this] { return backpack->mesh->GetWeight(0); };
  instance->Add(fish);
  EXPECT_FLOAT_EQ(weight(), 20.0f);
  player->setEnabled(false);
  instance->Add(fish);
  EXPECT_FLOAT_EQ(weight(), 20.0f);
  player->setEnabled(true);
  // The hold has 3 of 5 fish, which gives 60 although the second one was added while the player
  // was disabled. The weight is therefore worked out from the hold and not added up per event.
  // Taking one out leaves 2 of 5, or 40.
  instance->Add(fish);
  EXPECT_FLOAT_EQ(weight(), 60.0f);
  instance->GetFish(true, nullptr);
  EXPECT_FLOAT_EQ(weight(), 40.0f);
}

TEST_F(PlayerTest, BackpackShowsTheHoldOnTheFirstFrame) {
  FishObject fish{"fish"};
  instance->Add(fish);
  player->setEnabled(false);
  instance->Add(fish);  // missed while disabled
  player->setEnabled(true);
  // Both fish went in before any frame ran, so the first step has to read the hold itself to
  // arrive at 2 / 5 = 40.
  engine.Step();
  EXPECT_FLOAT_EQ(backpack->mesh->GetWeight(0), 40.0f);
}

TEST_F(PlayerTest, PlaysOnEveryUpperLayerOnly) {
  engine.Step();
  player->PlayInAllLayers("Go Up");
  EXPECT_TRUE(animator->IsInState("Go Up", 1));
  EXPECT_EQ(animator->CurrentStateName(0), "Idle");

  // Here the base layer does have a "Go Up" state, so staying on "Idle" shows that layer 0 is
  // skipped and not merely lacking the state.
  auto single = std::make_shared<AnimatorController>();
  single->layers = {{"Base", {{"Idle"}, {"Go Up"}}, {}}};
  animator->SetController(single);
  player->PlayInAllLayers("Go Up");
  EXPECT_EQ(animator->CurrentStateName(0), "Idle") << "a single layer plays nothing";
}

TEST_F(PlayerTest, LoweredRopeDropsPastItsLengthAndSpringsBack) {
  engine.Step();
  player->Rope(true);
  float longest = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    // The peak is kept because the overshoot to 4.05 lasts only briefly, and the rope is back at 4
    // when the loop ends.
    longest = std::max(longest, rope->transform().localScale().y);
  }
  EXPECT_FLOAT_EQ(longest, kRopeHeight + 0.05f);
  EXPECT_EQ(rope->transform().localScale(), glm::vec3(1, kRopeHeight, 1));
  player->Rope(false);
  // Checked without a step in between: pulling the rope in takes effect inside the call, unlike
  // lowering it.
  EXPECT_EQ(rope->transform().localScale(), glm::vec3(1, 0, 1));
}

TEST_F(PlayerTest, OutfitGrowsOverItsDurationOrAtOnce) {
  engine.Step();
  player->Uniform(true, true, 0.3f);
  StepSeconds(0.15);
  const float halfway = outfit->transform().localScale().x;
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  StepSeconds(0.2);
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(1.0f));
  // With the second argument false the duration is ignored: one frame is enough, although 0.3 s is
  // passed.
  player->Uniform(false, false, 0.3f);
  engine.Step();
  EXPECT_EQ(outfit->transform().localScale(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace sushi
