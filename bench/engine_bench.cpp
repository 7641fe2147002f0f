// Frame cost of the object model: updating components (the fish, customers and stations that
// think every frame), running tweens, and the round trip of creating and destroying a small
// object from a template (a product or a bundle of money spawned and consumed). Idle objects cost
// nothing after their first frame; a lifecycle test says so.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace sushi {
namespace {

struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += engine().clock().deltaTime(); }
};

struct Idle : Component {};

void UpdatingComponents(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.CreateObject("spinner").AddComponent<Spinner>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(UpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RunningTweens(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine.tweens().Move(engine.CreateObject("mover"), glm::vec3(100, 0, 0), 1.0e6f);
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CreateAndDestroyFromTemplate(benchmark::State& state) {
  Engine engine;
  // A few thousand objects already in the scene, as in a running restaurant.
  for (int i = 0; i < 2000; ++i) engine.CreateObject("scenery");
  const Prefab bundle{"bundle", [](GameObject& root) {
                        root.AddComponent<Idle>();
                        root.engine().CreateObject("model", &root).AddComponent<Idle>();
                      }};
  constexpr int kPerFrame = 100;
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) {
      engine.Destroy(engine.Instantiate(bundle, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0)));
    }
    engine.Step();
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
  state.counters["ns_per_object"] = benchmark::Counter(
      kPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CreateAndDestroyFromTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sushi
