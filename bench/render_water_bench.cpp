// What drawing the dive costs: frames per second of the real renderer in a 540 x 960 window (run
// under xvfb-run; for the phone-like figure pin it to two cores with Mesa's software rasteriser
// on two threads: LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 taskset -c 0,1),
// for the shipped "Water" scene at dive level 0 and at the deepest dive the dive card reaches (the
// full dive), with every fish swimming and the tentacles at work. Fish and scenery are drawn
// instanced by mesh kind, so the draw calls per frame stay a handful whatever their number;
// "meshes" counts the instances drawn, those in the camera's view. On a shared machine the rate
// swings with the neighbours' load: compare builds run one after the other.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/instance.h"
#include "drawing_window.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "shipped_level.h"

namespace sushi {
namespace {

// Fish a full hold could still take while they fly in: one a tentacle.
constexpr int kCatchesOnTheWay = 4;

// The diver must stay in the water for the whole run: however long the measure takes, the hold
// is kept from filling (a full hold pulls the diver up), as a hold emptied ashore would be.
const char* KeepDiving(Engine& engine) {
  if (engine.scenes().activeName() != "Water") return "the diver left the water during the run";
  if (Instance* instance = Instance::Singleton.get()) {
    while (instance->IsFull(kCatchesOnTheWay) && instance->GetFish(true, nullptr) != nullptr) {
    }
  }
  return nullptr;
}

void BM_DrawDive(benchmark::State& state) {
  LevelData level;
  if (!LoadShippedLevel(state, level)) return;
  // No multisampling, as the game runs on a software rasteriser.
  std::unique_ptr<DrawingWindow> drawing = DrawingWindow::Open(state, 0);
  if (!drawing) return;
  GameContent content(level);
  MemoryStore store;
  // The deepest dive a player reaches: the dive card stops one below the catcher's diveMax (a
  // level past it has no fish group, and the diver comes straight back up).
  const int deepest = level.instance.catcher.upgrades.diveMax - 1;
  store.SetInt("dive_level", state.range(0) == 1 ? deepest : 0);
  store.SetInt("underwater_tutorial", 1);
  // The largest hold; the diver stops after the warm-up, so that it catches now and then.
  store.SetInt("capacity_level", level.instance.catcher.upgrades.capacityMax);
  Engine engine;
  engine.log().SetEchoToStderr(false);
  engine.SetStore(&store);
  RegisterScenes(engine, content);
  engine.scenes().Load("Water");
  drawing->PollEvents(engine);
  engine.input().SetStickOverride(true, {0.3f, 1.0f});
  for (int i = 0; i < 120; ++i) engine.Step();  // past the fade, fish on their way
  engine.input().SetStickOverride(true, {0.0f, 0.0f});
  drawing->MeasureFrames(state, engine, KeepDiving);
}
BENCHMARK(BM_DrawDive)
    ->ArgName("deepest")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sushi
