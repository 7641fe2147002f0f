// The land logic frame of the shipped level at its full build, with every station at work: the
// autoplay bot plays a new game to the end (every field bought, every card at its maximum), then
// leaves, every fish stack is filled with its fish and every counter's stack with sushi, and the
// frames are timed headless: the tables cut, the helpers carry and the customers of every counter
// eat. Reports the median frame and what was busy while it was timed.
// Target: at most 50 us median on one core in Release.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bot/bot.h"
#include "content/level_data.h"
#include "core/product_object.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "new_game.h"
#include "platform/engine.h"
#include "platform/frame_clock.h"
#include "platform/scenes.h"
#include "platform/ui/ui_button.h"
#include "restaurant/service.h"
#include "staff/helper.h"

namespace sushi {
namespace {

// Longer than the bot needs: its run ends when the level is complete.
constexpr double kFullBuildBotSeconds = 4.0 * 60.0 * 60.0;
// After the stations are stocked, the frames that bring the helpers and customers to work.
constexpr int kFullBuildWarmUpFrames = 40 * 60;

// Fills every built fish stack with its fish and every counter's stack with the first sushi a
// table makes, to their limits.
void StockTheStations(Engine& engine) {
  const ProductObject* sushi = nullptr;
  for (const SushiTable* table : engine.FindObjectsOfType<SushiTable>()) {
    const Stack* input = table->input.get();
    if (input != nullptr && input->Type() != nullptr && input->Type()->convert != nullptr) {
      sushi = input->Type()->convert;
      break;
    }
  }
  std::vector<Stack*> counterStacks;
  for (const Service* counter : engine.FindObjectsOfType<Service>()) {
    if (Stack* stack = counter->stack.get()) counterStacks.push_back(stack);
  }
  for (Stack* stack : engine.FindObjectsOfType<Stack>()) {
    if (!stack->gameObject().activeInHierarchy()) continue;
    const bool isCounter =
        std::find(counterStacks.begin(), counterStacks.end(), stack) != counterStacks.end();
    const ProductObject* product = stack->backpack ? stack->Type() : isCounter ? sushi : nullptr;
    if (product == nullptr) continue;
    while (!stack->IsFull(0) && stack->Add(product, true)) {
    }
  }
}

void LandFrameAtTheCompleteLevelsFullBuild(benchmark::State& state) {
  LevelData level;
  if (!LoadShippedLevel(state, level)) return;
  Application app;
  if (!StartNewGame(state, app, level)) return;
  Engine& engine = app.engine();
  {
    Bot bot(ClickControl, kBenchSeed);
    bot.Attach(engine);
    const std::int64_t steps = FrameClock::StepsIn(kFullBuildBotSeconds);
    for (std::int64_t i = 0; i < steps && !bot.IsDone(); ++i) app.Step();
    if (!bot.complete()) {
      state.SkipWithError("the bot did not complete the level");
      return;
    }
  }
  // Out of the water for good: the last frames of the bot's run may be a dive.
  for (int i = 0; i < 10 * 60 && engine.scenes().activeName() != "Game"; ++i) app.Step();
  StockTheStations(engine);
  for (int i = 0; i < kFullBuildWarmUpFrames; ++i) app.Step();

  std::vector<double> frames;
  frames.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step();
    frames.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2),
                   frames.end());
  state.counters["median_us"] = frames.empty() ? 0.0 : frames[frames.size() / 2];

  int helpers = 0;
  int carrying = 0;
  for (const Helper* helper : engine.FindObjectsOfType<Helper>()) {
    if (!helper->gameObject().activeInHierarchy()) continue;
    ++helpers;
    carrying += helper->task() != Helper::Task::Idle ? 1 : 0;
  }
  int counters = 0;
  int seated = 0;
  for (const Service* counter : engine.FindObjectsOfType<Service>()) {
    ++counters;
    for (const Service::Place& place : counter->places) seated += place.customer ? 1 : 0;
  }
  state.counters["counters"] = counters;
  state.counters["seated"] = seated;
  state.counters["helpers"] = helpers;
  state.counters["helpers_at_work"] = carrying;
}
BENCHMARK(LandFrameAtTheCompleteLevelsFullBuild)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->UseRealTime();

}  // namespace
}  // namespace sushi
