#include <gmock/gmock.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/level/world_bounds.h"

namespace sushi {
namespace {

using ::testing::HasSubstr;

std::string FormatPage() {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../docs/level-format.md");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The page states the bounds the readers check, with the values they check: a bound changed in
// the code and not on the page fails here.
TEST(LevelFormatPage, StatesTheWorldsBoundsAsTheReadersCheckThem) {
  const std::string page = FormatPage();
  ASSERT_FALSE(page.empty());
  EXPECT_THAT(page, HasSubstr(fmt::format("each coordinate and offset lies within {} units of 0",
                                          kWorldExtent)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each size, distance and radius is at most {}", kWorldExtent)));
  EXPECT_THAT(page, HasSubstr(fmt::format("each duration is at most\n  {} s", kMaxSeconds)));
  EXPECT_THAT(page, HasSubstr(fmt::format("each speed at most {} units/s", kMaxSpeed)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each turning speed at most {} degrees/s", kMaxTurnSpeed)));
  EXPECT_THAT(page,
              HasSubstr(fmt::format("each\n  acceleration at most {} units/s²", kMaxAcceleration)));
  // The rows give the same ranges as the readers' problems.
  EXPECT_THAT(page, HasSubstr(fmt::format("each {} to {}", -kWorldExtent, kWorldExtent)));
  EXPECT_THAT(page, HasSubstr(fmt::format("| 0 to {} |", kMaxSeconds)));
  EXPECT_THAT(page, HasSubstr(fmt::format("| 0 to {} |", kWorldExtent)));
}

}  // namespace
}  // namespace sushi
