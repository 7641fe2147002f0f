#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/level_data.h"
#include "support/run_process.h"

namespace sushi::testing {

// The shipped level file's text, as the build copied it beside the game.
inline std::string ShippedLevelText() {
  return ReadFile(DefaultLevelPath(SUSHI_EXE));
}

// The layout entry named `name` of a level file read as JSON; a name the file lacks fails the
// test (and gives a throwaway entry), so an edit cannot silently miss.
inline nlohmann::json& LayoutEntryNamed(nlohmann::json& level, const std::string& name) {
  for (nlohmann::json& entry : level["layout"]) {
    if (entry.value("name", "") == name) return entry;
  }
  ADD_FAILURE() << "the level has no layout entry named " << name;
  static nlohmann::json missing;
  return missing;
}

// The shipped level with `edit` done to it: the file a designer saves.
inline std::string EditedLevel(const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json level = nlohmann::json::parse(ShippedLevelText());
  edit(level);
  return level.dump(1);
}

// The edit of the reload tests: a station moved and a price changed.
inline constexpr const char* kMovedStation = "SalmonDrop";
inline constexpr const char* kRepricedField = "Second Counter Field";
inline constexpr int kNewPrice = 90;
inline const nlohmann::json kMovedTo = {-2.3, 0.0, 0.1};

inline std::string MovedAndRepriced() {
  return EditedLevel([](nlohmann::json& level) {
    LayoutEntryNamed(level, kMovedStation)["position"] = kMovedTo;
    LayoutEntryNamed(level, kRepricedField)["cost"] = kNewPrice;
  });
}

// A broken save of that edit: the price is no number.
inline std::string BrokenPrice() {
  return EditedLevel([](nlohmann::json& level) {
    LayoutEntryNamed(level, kMovedStation)["position"] = kMovedTo;
    LayoutEntryNamed(level, kRepricedField)["cost"] = "ninety";
  });
}

// The JSON path of the repriced field's price in the shipped level.
inline std::string RepricedFieldPath() {
  const nlohmann::json level = nlohmann::json::parse(ShippedLevelText());
  for (std::size_t i = 0; i < level["layout"].size(); ++i) {
    if (level["layout"][i].value("name", "") == kRepricedField) {
      return "$.layout[" + std::to_string(i) + "].cost";
    }
  }
  return "$.layout[?]";
}

}  // namespace sushi::testing
