// The effects against the frame budget and the heap:
//   BM_EffectsBurst: one frame of the busiest money moment the game shows: a bundle sparkling
//     and its "+5" rising every frame, a payment's "−N" joining or starting every frame, a card's
//     number every tenth frame, a field's burst every half second, and the balance rolling on
//     each change, with every pool full of effects in flight. "allocs" counts heap allocations
//     per frame once the pools are warm: it must be 0 (budget 50 us for the frame).
//   BM_EffectsIdle: a frame with every effect parked: what the effects cost while nothing
//     happens.

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "effects/effect_settings.h"
#include "effects/particle_bursts.h"
#include "effects/rising_numbers.h"
#include "effects/rolling_number.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace sushi {
namespace {

// A camera over the origin, a screen canvas and the land scene's effects with the shipped
// looks' defaults.
class EffectsScene {
 public:
  EffectsScene() {
    engine.log().SetEchoToStderr(false);
    Engine::BuildScope scope(engine);
    const EffectSettings looks;
    GameObject& eye = engine.CreateObject("Camera");
    eye.transform().setPosition({0.0f, 15.0f, -10.5f});
    eye.transform().setEulerAngles({55.0f, 0.0f, 0.0f});
    eye.AddComponent<Camera>();
    GameObject& screen = engine.CreateObject("Canvas");
    screen.AddComponent<Canvas>();
    numbers = &screen.AddComponent<RisingNumbers>();
    numbers->settings = looks.numbers;
    sparkles = &engine.CreateObject("Sparkles").AddComponent<ParticleBursts>();
    sparkles->settings = looks.sparkle;
    bursts = &engine.CreateObject("Bursts").AddComponent<ParticleBursts>();
    bursts->settings = looks.burst;
    GameObject& label = engine.CreateObject("Money Text", &screen);
    text = &label.AddComponent<UiText>();
    roller = &label.AddComponent<RollingNumber>();
    roller->rollSeconds = looks.rollSeconds;
    roller->label = Handle<UiText>(text);
  }

  // One frame of the busy moment, `frame` counting from 0.
  void BusyFrame(long frame) {
    const float x = static_cast<float>(frame % 7) - 3.0f;
    sparkles->Play({x, 0.0f, 2.0f});
    numbers->ShowAt({x, 0.4f, 2.0f}, 5);
    numbers->ShowAt({0.0f, 0.6f, -3.6f}, -28);
    if (frame % 10 == 0) numbers->ShowOnScreen({540.0f, 1500.0f}, -250);
    if (frame % 30 == 0) bursts->Play({0.0f, 0.0f, -3.6f});
    balance += frame % 2 == 0 ? 5 : -28;
    roller->RollTo(balance);
    engine.Step();
  }

  Engine engine;
  RisingNumbers* numbers = nullptr;
  ParticleBursts* sparkles = nullptr;
  ParticleBursts* bursts = nullptr;
  UiText* text = nullptr;
  RollingNumber* roller = nullptr;
  int balance = 50000;
};

void BM_EffectsBurst(benchmark::State& state) {
  EffectsScene scene;
  for (long frame = 0; frame < 120; ++frame) scene.BusyFrame(frame);  // every pool in use
  long frame = 120;
  const long before = bench::allocations.load();
  for (auto _ : state) scene.BusyFrame(frame++);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["numbers"] = scene.numbers->Showing();
  state.counters["sparkles"] = scene.sparkles->Playing();
}
BENCHMARK(BM_EffectsBurst)->Unit(benchmark::kMicrosecond)->Repetitions(3)->Iterations(3000);

void BM_EffectsIdle(benchmark::State& state) {
  EffectsScene scene;
  for (long frame = 0; frame < 60; ++frame) scene.BusyFrame(frame);
  for (int frame = 0; frame < 120; ++frame) scene.engine.Step();  // everything parked
  const long before = bench::allocations.load();
  for (auto _ : state) scene.engine.Step();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EffectsIdle)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace sushi
