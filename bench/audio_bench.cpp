#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "allocation_count.h"
#include "content/level_data.h"
#include "platform/audio/audio.h"
#include "platform/audio/silent_backend.h"
#include "platform/game_events.h"
#include "shipped_level.h"

// The game's sounds, with the shipped level's recipes.
//   BM_SynthesiseShippedSounds: every sound of the level made at start, as the game does it once
//     (budget 20 ms).
//   BM_StartASound: what starting a sound costs the frame: the name looked up among the level's
//     sounds, a voice chosen (the oldest stolen once all play) and the backend told (the silent
//     one, so the figure is the mixer's own; budget 5 us). "allocs" counts heap allocations per
//     start, with the trace off (budget 0).

namespace sushi {
namespace {

const LevelData& ShippedLevel() {
  static const LevelData level = [] {
    LevelData read;
    std::string error;
    if (!LoadLevelData(ShippedLevelPath().string(), read, error)) std::abort();
    return read;
  }();
  return level;
}

void BM_SynthesiseShippedSounds(benchmark::State& state) {
  const LevelData& level = ShippedLevel();
  GameEvents events;
  Audio audio(events);
  for (auto _ : state) audio.Load(level.sounds);
  state.counters["sounds"] = static_cast<double>(level.sounds.size());
}
BENCHMARK(BM_SynthesiseShippedSounds)->Unit(benchmark::kMillisecond);

void BM_StartASound(benchmark::State& state) {
  GameEvents events;
  Audio audio(events);
  audio.Load(ShippedLevel().sounds);
  // The last of the level's names, so the look-up walks past every other.
  const std::string name = ShippedLevel().sounds.back().name;
  const long before = bench::allocations.load();
  for (auto _ : state) audio.Play(name, 0.8f, 1.2f);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartASound);

}  // namespace
}  // namespace sushi
