// What reading a large level or scenario file costs: each file is about the given number of
// megabytes of one long array of objects, the shape whose reading once grew with the square of its
// length. The whole read is measured, parsing and checking, up to the reader's answer (a file past
// an array's limit is refused once it is parsed). Budget: a 10 MB file in 0.5 s.
// - ScenarioOfInputs: a scenario whose input timeline is one long array of presses.
// - LevelOfModelParts: the shipped level with one product's model made of many parts.
// - LevelOfLayoutEntries: the shipped level with many obstacles appended to its layout.
// - LevelOfSeats: the shipped level with one counter's seats one long array.
// - BrowserSaveOfEntries: the browser build's save text (a damaged or hand-edited slot) holding
//   one long object of entries, opened as the page opens it at start.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "content/level_data.h"
#include "platform/store/browser_store.h"
#include "shipped_level.h"

namespace sushi {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;

std::string ShippedLevelText() {
  std::ifstream file(ShippedLevelPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// `count` copies of `element`, comma-separated, as an array's inside.
std::string Repeated(const std::string& element, std::size_t count) {
  std::string text;
  text.reserve((element.size() + 1) * count);
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + element;
  return text;
}

// The shipped level with the JSON array at `pointer` holding `count` copies of `element` more.
std::string LevelWithLongArray(const std::string& pointer, const std::string& element,
                               std::size_t bytes) {
  nlohmann::json level = nlohmann::json::parse(ShippedLevelText());
  const std::string marker = "\"LONG ARRAY\"";
  level[nlohmann::json::json_pointer(pointer)].push_back("LONG ARRAY");
  std::string text = level.dump();
  const std::size_t at = text.find(marker);
  text.replace(at, marker.size(), Repeated(element, bytes / (element.size() + 1)));
  return text;
}

void ReportSize(benchmark::State& state, const std::string& text) {
  state.counters["MB"] = static_cast<double>(text.size()) / kMegabyte;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ScenarioOfInputs(benchmark::State& state) {
  const std::string element = R"({"at": 12.5, "press": "OpenUpgrades"})";
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
  const std::string text =
      R"({"seed": 1, "input": [)" + Repeated(element, bytes / (element.size() + 1)) + "]}";
  for (auto _ : state) {
    Scenario scenario;
    std::string error;
    benchmark::DoNotOptimize(ParseScenario(text, "s.json", scenario, error));
  }
  ReportSize(state, text);
}

void ReadLevel(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    LevelData level;
    std::string error;
    benchmark::DoNotOptimize(ParseLevelData(text, "level.json", level, error));
  }
  ReportSize(state, text);
}

void LevelOfModelParts(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
  ReadLevel(state, LevelWithLongArray("/products/salmon/model",
                                      R"({"mesh": "box", "position": [0, 0.1, 0]})", bytes));
}

void LevelOfLayoutEntries(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
  ReadLevel(state, LevelWithLongArray("/layout",
                                      R"({"kind": "obstacle", "position": [30, 0, 30], )"
                                      R"("size": [1, 1, 1], "scene": "water"})",
                                      bytes));
}

void LevelOfSeats(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
  nlohmann::json level = nlohmann::json::parse(ShippedLevelText());
  std::size_t counter = 0;
  while (level["layout"][counter]["kind"] != "counter") ++counter;
  ReadLevel(state, LevelWithLongArray(fmt::format("/layout/{}/seats", counter),
                                      R"({"offset": [0, 0, 1], "heading": 180, "eat": [0, 0, 0]})",
                                      bytes));
}

// The page's storage, holding one slot's text.
class OneSlot final : public BrowserStore::Storage {
 public:
  explicit OneSlot(const std::string& text) : text_(text) {}
  std::optional<std::string> Read(std::string_view) const override { return text_; }
  std::string Write(std::string_view, std::string_view) override { return {}; }

 private:
  const std::string& text_;
};

void BrowserSaveOfEntries(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
  std::string entries;
  for (std::size_t i = 0; entries.size() < bytes; ++i) {
    entries += fmt::format("{}\"key{}\": {{\"int\": {}}}", i == 0 ? "" : ",", i, i);
  }
  const std::string text = R"({"game": "sushi", "version": 1, "entries": {)" + entries + "}}";
  for (auto _ : state) {
    benchmark::DoNotOptimize(BrowserStore::Open(std::make_unique<OneSlot>(text), "sushi"));
  }
  ReportSize(state, text);
}

BENCHMARK(ScenarioOfInputs)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOfModelParts)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOfLayoutEntries)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOfSeats)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowserSaveOfEntries)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sushi
