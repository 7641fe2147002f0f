/*
 * Checks how the "effects" section of the level file becomes an EffectSettings record. The tests
 * start from the shipped level's JSON, then replace or erase that one section before parsing, so
 * the rest of the level stays valid. One test reads given values back, one compares an absent
 * section with a default-made EffectSettings, and one pairs broken sections with the problem text
 * and path they must give.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"
#include "shipped_level.h"

namespace sushi {
namespace {

TEST(EffectsData, TheEffectsSectionIsReadIntoItsRecords) {
  nlohmann::json json = testing::ShippedLevelJson();
  json["effects"] = nlohmann::json::parse(R"({
      "sparkle": {"color": "#ff0000", "count": 3, "size": 0.5, "reach": 2, "height": 1,
                  "seconds": 0.25, "pool": 5},
      "burst": {"count": 40},
      "numbers": {"earnColor": "#00ff00", "payColor": "#0000ff", "boxColor": "#00000080",
                  "fontSize": 60, "rise": 2, "seconds": 1.5, "joinSeconds": 0, "pool": 20},
      "rollSeconds": 0})");
  LevelData level;
  std::string error;
  // Asserted rather than expected, because the values read below mean nothing after a failed
  // parse; the error text is printed with the failure.
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  const EffectSettings& e = level.effects;
  EXPECT_EQ(e.sparkle.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(e.sparkle.count, 3);
  EXPECT_FLOAT_EQ(e.sparkle.size, 0.5f);
  EXPECT_FLOAT_EQ(e.sparkle.reach, 2.0f);
  EXPECT_FLOAT_EQ(e.sparkle.height, 1.0f);
  EXPECT_FLOAT_EQ(e.sparkle.seconds, 0.25f);
  EXPECT_EQ(e.sparkle.pool, 5);
  EXPECT_EQ(e.burst.count, 40);
  // The section gives the burst only a count, so its reach must equal the burst's own default and
  // not the 2 given to the sparkle.
  EXPECT_FLOAT_EQ(e.burst.reach, EffectSettings{}.burst.reach) << "the burst keeps its own rest";
  EXPECT_EQ(e.numbers.earnColor, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(e.numbers.payColor, glm::vec4(0, 0, 1, 1));
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502, hence a tolerance
  // instead of an exact 0.5.
  EXPECT_NEAR(e.numbers.boxColor.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(e.numbers.fontSize, 60.0f);
  EXPECT_FLOAT_EQ(e.numbers.rise, 2.0f);
  EXPECT_FLOAT_EQ(e.numbers.seconds, 1.5f);
  // Zero is accepted here and for rollSeconds, while the broken cases below show that a burst's
  // seconds must be above 0.
  EXPECT_FLOAT_EQ(e.numbers.joinSeconds, 0.0f);
  EXPECT_EQ(e.numbers.pool, 20);
  EXPECT_FLOAT_EQ(e.rollSeconds, 0.0f);
}

TEST(EffectsData, WithoutTheSectionTheGamesOwnLooksPlay) {
  nlohmann::json json = testing::ShippedLevelJson();
  json.erase("effects");
  LevelData level;
  std::string error;
  ASSERT_TRUE(testing::ParseLevel(json, level, error)) << error;
  const EffectSettings defaults;
  EXPECT_EQ(level.effects.sparkle.count, defaults.sparkle.count);
  EXPECT_EQ(level.effects.burst.color, defaults.burst.color);
  EXPECT_FLOAT_EQ(level.effects.rollSeconds, defaults.rollSeconds);
}

TEST(EffectsData, ABadEffectsRecordIsAProblemAtItsPath) {
  // The pool of 65 sits one past its upper limit of 64 and the count of 0 one below its lower
  // limit of 1. Some expected texts stop early, such as "must be between 0", and so leave the rest
  // of the message open.
  const std::vector<testing::BrokenSection> cases = {
      {R"([1])", "$.effects: expected an object"},
      {R"({"sparkle": {"count": 0}})",
       "$.effects.sparkle.count: must be a whole number between 1 and 64"},
      {R"({"burst": {"pool": 65}})",
       "$.effects.burst.pool: must be a whole number between 1 and 64"},
      {R"({"burst": {"seconds": 0}})", "$.effects.burst.seconds: must be above 0"},
      {R"({"sparkle": {"size": -1}})", "$.effects.sparkle.size: must be between 0 and 5000"},
      {R"({"numbers": {"fontSize": 0}})", "$.effects.numbers.fontSize: must be between 1 and 200"},
      {R"({"numbers": {"payColor": "red"}})", "$.effects.numbers.payColor:"},
      {R"({"numbers": {"joinSeconds": -1}})", "$.effects.numbers.joinSeconds: must be between 0"},
      {R"({"rollSeconds": "fast"})", "$.effects.rollSeconds: expected a number"},
      {R"({"splash": {}})", "$.effects.splash: unknown field"},
  };
  testing::ExpectSectionProblems("effects", cases);
}

}  // namespace
}  // namespace sushi
