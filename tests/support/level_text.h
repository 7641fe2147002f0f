#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/level_data.h"

namespace sushi::testing {

// `text` with its first `from` replaced by `to`: one broken case of a small level file. A `from`
// that is not in the text fails the test, so a case cannot silently test the unbroken file.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The problems of `text` read as a level file named "level.json"; empty when it reads.
inline std::string Parse(const std::string& text, LevelData& level) {
  std::string error;
  ParseLevelData(text, "level.json", level, error);
  return error;
}

}  // namespace sushi::testing
