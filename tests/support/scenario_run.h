#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_folder.h"

namespace sushi::testing {

// The game run headless on a scenario, in a memory store, its trace read back as events.
class ScenarioRun : public ::testing::Test {
 protected:
  // Runs the game for `seconds` with `scenario` (a scenario file's text), on the level file whose
  // text is `level`, or on the shipped level when it is empty.
  std::vector<nlohmann::json> Run(const std::string& scenario, double seconds,
                                  const std::string& level = "") {
    WriteFile(folder / "s.json", scenario);
    std::string levelOption;
    if (!level.empty()) {
      WriteFile(folder / "level.json", level);
      levelOption = " --level " + (folder / "level.json").string();
    }
    const ProcessResult run =
        RunProcess(std::string(SUSHI_EXE) + " --headless --memory-store --seconds " +
                   std::to_string(seconds) + levelOption + " --scenario " +
                   (folder / "s.json").string() + " --trace " + (folder / "t.jsonl").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(folder / "t.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      events.push_back(nlohmann::json::parse(line));
    }
    return events;
  }

  // The events of kind `ev` among `all`, in their order; with a `name`, only those naming it.
  static std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& all,
                                            const std::string& ev, const std::string& name = "") {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : all) {
      if (e["ev"] == ev && (name.empty() || e.value("name", "") == name)) found.push_back(e);
    }
    return found;
  }

  TempFolder folder;
};

}  // namespace sushi::testing
