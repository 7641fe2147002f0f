/*
 * Replaces the "sounds" section of the shipped level with small ones and checks the recipes read
 * from it or the problems reported. The last test leaves the shipped section alone and loads it
 * into Audio, to see that the game's named sounds are there and have samples.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "content/level/sound_section.h"
#include "content/level_data.h"
#include "platform/audio/audio.h"
#include "platform/game_events.h"
#include "shipped_level.h"

namespace sushi {
namespace {

// Returns the first sound of that name, or null when there is none. The pointer leads into
// level.sounds, so it is good only while the level lives and that list is unchanged.
const NamedSound* FindSound(const LevelData& level, const std::string& name) {
  const auto found = std::find_if(level.sounds.begin(), level.sounds.end(),
                                  [&](const NamedSound& s) { return s.name == name; });
  return found != level.sounds.end() ? &*found : nullptr;
}

TEST(SoundData, ASoundRecordIsReadIntoItsRecipe) {
  nlohmann::json json = testing::ShippedLevelJson();
  // The whole section is replaced, which is why exactly two sounds are expected below. The rest of
  // the shipped level stays, so the text is still a complete level.
  json["sounds"] = nlohmann::json::parse(R"({
      "beep": {"waveform": "square", "seconds": 0.3, "startHz": 300, "endHz": 600,
               "attackSeconds": 0.02, "releaseSeconds": 0.2, "noise": 0.25, "lowpassHz": 900,
               "tremoloHz": 4, "tremoloDepth": 0.5, "volume": 0.7, "voices": 5, "loop": true},
      "plain": {}})");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  ASSERT_EQ(level.sounds.size(), 2u);
  const NamedSound* beep = FindSound(level, "beep");
  ASSERT_NE(beep, nullptr);
  const SoundRecipe& r = beep->recipe;
  EXPECT_EQ(r.waveform, Waveform::Square);
  EXPECT_FLOAT_EQ(r.seconds, 0.3f);
  EXPECT_FLOAT_EQ(r.startHz, 300.0f);
  EXPECT_FLOAT_EQ(r.endHz, 600.0f);
  EXPECT_FLOAT_EQ(r.attackSeconds, 0.02f);
  EXPECT_FLOAT_EQ(r.releaseSeconds, 0.2f);
  EXPECT_FLOAT_EQ(r.noise, 0.25f);
  EXPECT_FLOAT_EQ(r.lowpassHz, 900.0f);
  EXPECT_FLOAT_EQ(r.tremoloHz, 4.0f);
  EXPECT_FLOAT_EQ(r.tremoloDepth, 0.5f);
  EXPECT_FLOAT_EQ(r.volume, 0.7f);
  EXPECT_EQ(r.voices, 5);
  EXPECT_TRUE(r.loop);
  // A record of no keys is the recipe's defaults.
  const NamedSound* plain = FindSound(level, "plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->recipe.waveform, Waveform::Sine);
  EXPECT_FLOAT_EQ(plain->recipe.seconds, SoundRecipe{}.seconds);
  EXPECT_EQ(plain->recipe.voices, SoundRecipe{}.voices);
}

// The envelope row is wrong only as a sum: 0.05 and 0.06 are each below the sound's 0.1 seconds,
// but together make 0.11. A sound with an empty name gives a path that ends in a dot, as nothing
// follows it.
TEST(SoundData, ABadSoundRecordIsAProblemAtItsPath) {
  const std::vector<testing::BrokenSection> cases = {
      {R"([1])", "$.sounds: expected an object of sounds by name"},
      {R"({"pop": 3})", "$.sounds.pop: expected an object"},
      {R"({"pop": {"waveform": "buzz"}})",
       "$.sounds.pop.waveform: \"buzz\" is not one of noise, saw, sine, square, triangle"},
      {R"({"pop": {"seconds": 0}})", "$.sounds.pop.seconds: must be above 0 and at most 10"},
      {R"({"pop": {"startHz": 5}})", "$.sounds.pop.startHz: must be between 20 and 20000"},
      {R"({"pop": {"endHz": 30000}})", "$.sounds.pop.endHz: must be between 20 and 20000"},
      {R"({"pop": {"noise": 1.5}})", "$.sounds.pop.noise: must be between 0 and 1"},
      {R"({"pop": {"volume": -0.1}})", "$.sounds.pop.volume: must be between 0 and 1"},
      {R"({"pop": {"voices": 0}})", "$.sounds.pop.voices: must be a whole number between 1 and 8"},
      {R"({"pop": {"loop": "yes"}})", "$.sounds.pop.loop: expected true or false"},
      {R"({"pop": {"pitch": 2}})", "$.sounds.pop.pitch: unknown field"},
      {R"({"pop": {"seconds": 0.1, "attackSeconds": 0.05, "releaseSeconds": 0.06}})",
       "$.sounds.pop.releaseSeconds: attackSeconds and releaseSeconds together must fit in "
       "seconds"},
      {R"({"": {}})", "$.sounds.: a sound needs a name"},
  };
  testing::ExpectSectionProblems("sounds", cases);
}

// Attack and release add up to 2 seconds in a sound of 1 second, which would be refused without
// "loop".
TEST(SoundData, ALoopNeedsNoRoomForAnEnvelope) {
  nlohmann::json json = testing::ShippedLevelJson();
  json["sounds"] = nlohmann::json::parse(
      R"({"sea": {"seconds": 1, "attackSeconds": 1, "releaseSeconds": 1, "loop": true}})");
  LevelData level;
  std::string error;
  EXPECT_TRUE(testing::ParseLevel(json, level, error)) << error;
}

TEST(SoundData, TheShippedLevelHasASoundForEveryMoment) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(testing::ShippedLevelJson(), level, error)) << error;
  GameEvents events;
  Audio audio(events);
  audio.Load(level.sounds);
  for (const char* name : kGameSoundNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(audio.Has(name));
    // A sound can be known by name and still have nothing to play, so its samples are checked too.
    EXPECT_FALSE(audio.SamplesOf(name).empty());
  }
  // The ambient loops are what loops, and nothing else does.
  for (const NamedSound& sound : level.sounds) {
    // Searching backwards from index 0 can only match at the very start, so this asks whether the
    // name begins with "ambient_". Comparing the two answers catches both mistakes: an ambient
    // sound that does not loop and another sound that does.
    EXPECT_EQ(sound.recipe.loop, sound.name.rfind("ambient_", 0) == 0) << sound.name;
  }
}

}  // namespace
}  // namespace sushi
