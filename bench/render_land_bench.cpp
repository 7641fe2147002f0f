// What drawing the grown restaurant costs: frames per second of the real renderer in a 540 x 960
// window for the shipped "Game" scene at its full build (every payment field bought), with
// customers at the counters and the helpers carrying sushi from the four kitchens, which are kept
// stocked. Run under xvfb-run; for the phone-like figure pin it to two cores with Mesa's software
// rasteriser on two threads: LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
// taskset -c 0,1. Two views: the game's own camera over the player at the start, and the whole
// room from high above (every counter, kitchen and helper in view), the most a frame can show.
// On a shared machine the rate swings with the neighbours' load: compare builds run one after the
// other.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actors/game_camera.h"
#include "content/kinds/logistics.h"
#include "content/level/layout.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "drawing_window.h"
#include "logistics/stack.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/follow_camera.h"
#include "platform/engine.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "shipped_level.h"

namespace sushi {
namespace {

// Sushi laid on each kitchen's output whenever it runs dry, as a busy kitchen keeps it.
constexpr int kSushiPerRefill = 6;
// Simulated seconds before the measure: customers walk in and sit, the helpers start carrying.
constexpr int kWarmUpFrames = 60 * 60;

// The tables' outputs and the sushi each makes.
struct Kitchen {
  Stack* output = nullptr;
  const ProductObject* sushi = nullptr;
};

std::vector<Kitchen> FindKitchens(Engine& engine, const LevelData& level) {
  std::vector<Kitchen> kitchens;
  for (const LayoutEntry* table : level.layout.InScene("land", "table")) {
    const TableValues& values = table->Values<TableValues>();
    const StackValues& input = level.layout.Find(values.input)->Values<StackValues>();
    for (const auto& object : engine.objects()) {
      if (object->name() != values.output) continue;
      if (Stack* output = object->GetComponent<Stack>()) {
        kitchens.push_back({output, input.product != nullptr ? input.product->convert : nullptr});
      }
    }
  }
  return kitchens;
}

void Restock(const std::vector<Kitchen>& kitchens) {
  for (const Kitchen& kitchen : kitchens) {
    if (kitchen.sushi == nullptr || !kitchen.output->IsEmpty()) continue;
    for (int i = 0; i < kSushiPerRefill; ++i) kitchen.output->Add(kitchen.sushi, true);
  }
}

// The follow camera off, the view high above the middle of the grown room.
void LookDownOnTheRoom(Engine& engine) {
  for (CameraRig* rig : engine.FindObjectsOfType<CameraRig>()) rig->setEnabled(false);
  for (FollowCamera* follow : engine.FindObjectsOfType<FollowCamera>()) follow->setEnabled(false);
  for (GameCamera* game : engine.FindObjectsOfType<GameCamera>()) game->setEnabled(false);
  Transform& view = Camera::Main(engine)->transform();
  view.setPosition({0.0f, 34.0f, -18.0f});
  view.setEulerAngles({62.0f, 0.0f, 0.0f});
}

void BM_DrawFullBuild(benchmark::State& state) {
  LevelData level;
  if (!LoadShippedLevel(state, level)) return;
  // No multisampling, as the game runs on a software rasteriser.
  std::unique_ptr<DrawingWindow> drawing = DrawingWindow::Open(state, 0);
  if (!drawing) return;
  GameContent content(level);
  MemoryStore store;
  for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
    for (const auto& [key, id] : field->kind->saveIds(*field)) {
      if (key == "saveId") store.SetInt("purchase" + std::to_string(id), 1);
    }
  }
  Engine engine;
  engine.log().SetEchoToStderr(false);
  engine.SetStore(&store);
  RegisterScenes(engine, content);
  engine.scenes().Load("Game");
  drawing->PollEvents(engine);
  engine.Step();  // builds the scene
  const std::vector<Kitchen> kitchens = FindKitchens(engine, level);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    Restock(kitchens);
    engine.Step();
  }
  const bool wholeRoom = state.range(0) == 1;
  if (wholeRoom) LookDownOnTheRoom(engine);
  drawing->MeasureFrames(state, engine, [&kitchens, wholeRoom](Engine& running) -> const char* {
    Restock(kitchens);
    if (wholeRoom) LookDownOnTheRoom(running);
    return running.scenes().activeName() != "Game" ? "the land scene left during the run" : nullptr;
  });
}
BENCHMARK(BM_DrawFullBuild)
    ->ArgName("whole_room")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sushi
