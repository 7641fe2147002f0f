/*
 * Checks how the dive level turns into a sea: its size, walls, scenery and fish, the error and
 * early return when no kind can be spawned, and the wandering of fish that have an agent. Most
 * tests set the upgrades and counts first and then call BuildField, because the field reads them
 * as it is created. Log errors are collected from the start, so a test can require either silence
 * or one exact message.
 */
#include "fishing/underwater.h"

#include <gtest/gtest.h>
#include <cmath>

#include "fishing/water_scene.h"

namespace sushi {
namespace {

using testing::WaterScene;

class UnderwaterTest : public WaterScene {
 protected:
  UnderwaterTest() {
    // Registered before a test builds its field, since the errors of interest are logged during
    // that build.
    engine.log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
  }

  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> found;
    for (const auto& object : engine.objects()) {
      if (object->name() == name) found.push_back(object.get());
    }
    return found;
  }

  std::vector<std::string> errors;
};

// One dive progress, as level of maximum, with the field size and the two counts expected from it.
struct DiveCase {
  int level;
  int max;
  glm::vec3 field;
  int fish;
  int scenery;
};

TEST_F(UnderwaterTest, SizesTheFieldAndItsCountsFromTheDiveProgress) {
  // Values run linearly from start to full dive. Level 1 of 2 is halfway: width 50 to 150 gives
  // 100, depth -30 to -5 gives -17.5, fish 50 to 300 give 175. Level 1 of 3 gives 133.33 fish, cut
  // to 133.
  const DiveCase cases[] = {
      {0, 3, {50, -30, 50}, 50, 100},
      {1, 2, {100, -17.5f, 100}, 175, 225},
      {1, 3, {83.3333f, -21.6667f, 83.3333f}, 133, 183},
      {3, 3, {150, -5, 150}, 300, 350},
      {5, 3, {150, -5, 150}, 300, 350},  // beyond the maximum: full dive
  };
  // One bare component serves every case, because size and counts are worked out from the current
  // upgrades at each call and not stored.
  const Underwater defaults;
  for (const DiveCase& c : cases) {
    instance->_catcher.upgrades.diveLevel = c.level;
    instance->_catcher.upgrades.diveMax = c.max;
    const glm::vec3 size = defaults.field();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(size[axis], c.field[axis], 1e-3f) << c.level << " of " << c.max;
    }
    EXPECT_EQ(defaults.fishNumber(), c.fish) << c.level << " of " << c.max;
    EXPECT_EQ(defaults.corralNumber(), c.scenery) << c.level << " of " << c.max;
  }
}

TEST_F(UnderwaterTest, IntegerProgressTruncatesTowardZero) {
  EXPECT_EQ(Underwater::Progress(glm::ivec2{50, 300}, 1.0f / 3.0f), 133);
  // 10 - 5.5 is 4.5 and becomes 4. The next line gives -5.5, which must become -5; rounding down
  // would give -6.
  EXPECT_EQ(Underwater::Progress(glm::ivec2{10, 0}, 0.55f), 4);
  EXPECT_EQ(Underwater::Progress(glm::ivec2{0, -10}, 0.55f), -5);
}

TEST_F(UnderwaterTest, BuildsTheWholeDiveOnCreation) {
  instance->_catcher.upgrades.diveLevel = 1;  // of 3
  // BuildField copies these ranges into the field, so they have to be set before it runs.
  fishNumber = {50, 300};
  corralNumber = {100, 350};
  BuildField();
  const glm::vec3 size = field->field();
  EXPECT_EQ(field->ground->transform().position(), glm::vec3(0, size.y, 0));
  EXPECT_EQ(field->boundaries.north->transform().position(), glm::vec3(0, size.y, size.z * 0.5f));
  EXPECT_EQ(field->boundaries.east->transform().position(), glm::vec3(size.x * 0.5f, size.y, 0));
  EXPECT_EQ(field->boundaries.south->transform().position(), glm::vec3(0, size.y, size.z * -0.5f));
  EXPECT_EQ(field->boundaries.west->transform().position(), glm::vec3(size.x * -0.5f, size.y, 0));

  const std::vector<GameObject*> scenery = Named("coral");
  ASSERT_EQ(scenery.size(), 183u);
  for (const GameObject* piece : scenery) {
    const Transform& at = piece->transform();
    EXPECT_EQ(at.position().y, size.y) << "on the floor";
    EXPECT_LE(std::abs(at.position().x), size.x * 0.5f);
    EXPECT_LE(std::abs(at.position().z), size.z * 0.5f);
    const glm::vec3 angles = at.eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    // The angle is recovered from a rotation and carries a small rounding error, so it is compared
    // with its nearest whole number.
    EXPECT_NEAR(angles.y, std::round(angles.y), 2e-3f) << "whole degrees";
    const glm::vec3 scale = at.localScale();
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
    EXPECT_GE(scale.x, 0.5f);
    EXPECT_LE(scale.x, 2.0f);
    EXPECT_TRUE(piece->isStatic()) << "scenery never moves";
  }
  EXPECT_FALSE(field->boundaries.north->isStatic()) << "the walls are placed by the field";
  ASSERT_EQ(fisher->fishInScene.size(), 133u);
  EXPECT_EQ(Named("salmon").size() + Named("tuna").size(), 133u);
  for (const Handle<Fish>& fish : fisher->fishInScene) {
    const glm::vec3 at = fish->transform().position();
    EXPECT_EQ(at.y, 0.0f) << "they swim at height 0";
    EXPECT_FALSE(fish->gameObject().isStatic()) << "fish swim";
    EXPECT_LE(std::abs(at.x), size.x * 0.5f);
    EXPECT_LE(std::abs(at.z), size.z * 0.5f);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(UnderwaterTest, TellsTheTraceOnceWhatTheFieldHolds) {
  std::vector<std::string> lines;
  engine.events().SetSink(
      [&lines](std::string_view name, GameEvents::Fields fields) {
        lines.push_back(std::string(name) + " " + fields.dump());
      },
      nullptr);
  // Full dive, 3 of 3, picks the upper end of both ranges and the last entry of the tentacle list,
  // which gives the 7, 4 and 5 in the expected line.
  instance->_catcher.upgrades.diveLevel = 3;
  fisher->tentaclesNumber = {1, 2, 3, 5};
  fishNumber = {2, 7};
  corralNumber = {1, 4};
  BuildField();
  // Stepping on for a second shows that the frames after the build add no second line.
  StepSeconds(1.0);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                R"(water.field {"size":[150.0,-5.0,150.0],"fish":7,"scenery":4,"tentacles":5})"}));
}

TEST_F(UnderwaterTest, SpawnsOnlyUnlockedKindsOfTheDiveLevelsGroupInItsOrder) {
  FishObject eelKind{"Eel"};
  Prefab eel = FishTemplate("eel", eelKind, false);
  instance->availableFish = {&tuna, &salmon};  // eel is still locked
  instance->_catcher.upgrades.diveLevel = 1;
  // Only the group at index 1 holds unlocked kinds, so reading another group would leave the list
  // empty. The repeated salmon stays in the result, and the order is the group's, not that of the
  // unlocked list.
  BuildField({{{&eel}}, {{&salmon, &eel, &tuna, &salmon}}, {{&eel}}, {{&eel}}});
  EXPECT_EQ(field->availableFish, (std::vector<const Prefab*>{&salmon, &tuna, &salmon}));
}

TEST_F(UnderwaterTest, ReplacementFishJoinTheCatchableFish) {
  BuildField();
  engine.Step();
  // The fixture's counts are zero, so the two fish counted below come from these calls alone.
  field->SpawnFish();
  field->SpawnFish();
  EXPECT_EQ(fisher->fishInScene.size(), 2u);
}

// The counts are above zero here, so a sea without fish can only come from the lack of a kind to
// spawn.
class EmptySea : public UnderwaterTest {
 protected:
  EmptySea() {
    fishNumber = {10, 10};
    corralNumber = {4, 4};
    instance->availableFish = {&tuna};
  }
};

TEST_F(EmptySea, WithNoSpawnableKindTheFieldStaysEmptyAndThePlayerIsPulledBack) {
  // Each of the four groups offers salmon only, while tuna is the only unlocked kind.
  BuildField(std::vector<Underwater::FishGroup>(4, {{&salmon}}));
  EXPECT_TRUE(fisher->fishInScene.empty());
  EXPECT_EQ(Named("coral").size(), 4u) << "the scenery and walls are still there";
  // Level 0 keeps the starting size of 50, and the north wall stands half of that from the centre.
  EXPECT_EQ(field->boundaries.north->transform().position().z, 25.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "No unlocked fish kind in the group of dive level 0: the sea stays empty");
  field->SpawnFish();  // a catch elsewhere would ask for a replacement: nothing happens
  EXPECT_TRUE(fisher->fishInScene.empty());

  engine.Step();
  // Control goes on the first frame and the return starts a second later, the same timing as for a
  // full hold.
  EXPECT_FALSE(player->control());
  StepSeconds(0.98);
  EXPECT_FALSE(player->returning);
  StepSeconds(0.02);
  EXPECT_TRUE(player->returning);
}

TEST_F(EmptySea, ADiveLevelWithoutAGroupIsTheSame) {
  instance->_catcher.upgrades.diveLevel = 2;
  // Two groups cover levels 0 and 1, so level 2 lies just past the end of the list.
  BuildField({{{&tuna}}, {{&tuna}}});
  EXPECT_TRUE(fisher->fishInScene.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "No fish group for dive level 2");
  engine.Step();
  EXPECT_FALSE(player->control());
}

class WanderingFish : public WaterScene {
 protected:
  WanderingFish() {
    kind.wanderRadius = 4.0f;
    kind.wanderDuration = {2.0f, 5.0f};
  }
  FishObject kind{"Bream"};
  // The prefab's builder keeps a reference to the kind, so the kind has to live as long as the
  // prefab; here both are members of the fixture.
  Prefab swimmer = FishTemplate("bream", kind, true);
};

TEST_F(WanderingFish, PicksDestinationsNearItsStartPointEveryFewSeconds) {
  Fish& fish = PutFish({10, 0, -8}, swimmer);  // out of the fisher's reach
  engine.Step();
  EXPECT_EQ(fish.startPosition, glm::vec3(10, 0, -8));
  ASSERT_TRUE(fish.agent->hasDestination());
  double previous = fish.wonderTime;
  EXPECT_GE(previous, 2.0);
  EXPECT_LE(previous, 5.0);
  int picks = 0;
  // Taking 60 frames as a second, this is 30 s. Picks 2 to 5 s apart then number between 5 and 15,
  // which are the bounds checked at the end.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.Step();
    const glm::vec3 target = fish.agent->destination();
    EXPECT_LE(std::abs(target.x - 10.0f), 2.0f);
    EXPECT_LE(std::abs(target.z + 8.0f), 2.0f);
    EXPECT_EQ(target.y, 0.0f);
    if (fish.wonderTime != previous) {
      EXPECT_GE(fish.wonderTime - previous, 2.0 - 1e-6);
      // The next time is counted from the frame that makes the pick, which can come up to one step
      // after the moment it was due.
      EXPECT_LE(fish.wonderTime - previous, 5.0 + Engine::kFixedStep);
      previous = fish.wonderTime;
      ++picks;
    }
  }
  EXPECT_GE(picks, 5);
  EXPECT_LE(picks, 15);
}

TEST_F(WanderingFish, ACaughtFishStopsWandering) {
  Fish& fish = PutFish({1, 0, 0}, swimmer);
  BuildField();
  engine.Step();
  StepSeconds(1.0);
  ASSERT_FALSE(fish.enabled());
  EXPECT_FALSE(fish.agent->enabled());
  // The first pick set this to 5 s at the latest, so the 6 s that follow would be sure to move it
  // if the fish were still wandering.
  const double next = fish.wonderTime;
  StepSeconds(6.0);
  EXPECT_EQ(fish.wonderTime, next);
}

}  // namespace
}  // namespace sushi
