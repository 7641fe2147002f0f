#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_process.h"

namespace sushi::testing {

// The game executable run headless to its end: what it is started with.
struct GameProcess {
  double seconds = 1.0;
  // The save file, which outlives the run; empty: a memory store.
  std::filesystem::path store;
  // Each empty: the shipped level, no scenario, no trace.
  std::filesystem::path level;
  std::filesystem::path scenario;
  std::filesystem::path trace;

  ProcessResult Run() const {
    std::string command =
        std::string(SUSHI_EXE) + " --headless --seconds " + std::to_string(seconds);
    command += store.empty() ? " --memory-store" : " --store " + store.string();
    if (!level.empty()) command += " --level " + level.string();
    if (!scenario.empty()) command += " --scenario " + scenario.string();
    if (!trace.empty()) command += " --trace " + trace.string();
    return RunProcess(command);
  }
};

// The events of a trace file, in order; read as `Json` (nlohmann::ordered_json keeps the order of
// each event's fields as written).
template <typename Json = nlohmann::json>
std::vector<Json> TraceEvents(const std::filesystem::path& trace) {
  std::vector<Json> events;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
  return events;
}

}  // namespace sushi::testing
