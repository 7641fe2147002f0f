#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/level_data.h"

namespace sushi::testing {

// The shipped level file as JSON, for tests that change one section of it.
inline nlohmann::json ShippedLevelJson() {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json");
  std::stringstream text;
  text << file.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Parses `json` as a level file named "level.json"; false with the problems in `error`.
inline bool ParseLevel(const nlohmann::json& json, LevelData& level, std::string& error) {
  return ParseLevelData(json.dump(), "level.json", level, error);
}

}  // namespace sushi::testing
