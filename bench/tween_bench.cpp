#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui_image.h"

// What the tween update costs per running tween, per frame: long-running tweens of each kind, and
// the game's real mix, where most tweens are short (a product hopping onto a stack, a bundle of
// money flying to the player, a button's pop) and end and are replaced all the time.

namespace sushi {
namespace {

constexpr int kTweenCount = 10000;
// Long enough that no tween ends while it is measured.
constexpr float kLongSeconds = 1.0e6f;

std::vector<GameObject*> MakeObjects(Engine& engine, int count, GameObject* parent = nullptr) {
  std::vector<GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) objects.push_back(&engine.CreateObject("box", parent));
  return objects;
}

void ReportPerTween(benchmark::State& state, int tweens) {
  state.SetItemsProcessed(state.iterations() * tweens);
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(tweens),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MeasureUpdate(benchmark::State& state, TweenRunner& tweens, int count) {
  for (auto _ : state) tweens.Update(Engine::kFixedStep);
  ReportPerTween(state, count);
}

// World moves of objects at the root: the common case (money bundles, products in flight).
void BM_MoveTweens(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (GameObject* object : MakeObjects(engine, count)) {
    engine.tweens().Move(*object, {5.0f, 1.0f, -3.0f}, kLongSeconds);
  }
  MeasureUpdate(state, engine.tweens(), count);
}
BENCHMARK(BM_MoveTweens)->Arg(kTweenCount);

// Local moves under one parent: no parent matrix to invert.
void BM_LocalMoveTweensUnderAParent(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  GameObject& parent = engine.CreateObject("parent");
  for (GameObject* object : MakeObjects(engine, count, &parent)) {
    engine.tweens().LocalMove(*object, {5.0f, 1.0f, -3.0f}, kLongSeconds);
  }
  MeasureUpdate(state, engine.tweens(), count);
}
BENCHMARK(BM_LocalMoveTweensUnderAParent)->Arg(kTweenCount);

// A mix of every kind, one after another.
void BM_MixedTweens(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  TweenRunner& tweens = engine.tweens();
  int i = 0;
  for (GameObject* object : MakeObjects(engine, count)) {
    switch (i++ % 5) {
      case 0:
        tweens.Move(*object, {5.0f, 1.0f, -3.0f}, kLongSeconds);
        break;
      case 1:
        tweens.Jump(*object, {5.0f, 1.0f, -3.0f}, 2.0f, 2, kLongSeconds);
        break;
      case 2:
        tweens.Scale(*object, 2.0f, kLongSeconds).SetEase(Ease::InOutSine);
        break;
      case 3:
        tweens.Rotate(*object, {0.0f, 90.0f, 0.0f}, kLongSeconds);
        break;
      default:
        tweens.Fade(object->AddComponent<UiImage>(), 0.0f, kLongSeconds);
        break;
    }
  }
  MeasureUpdate(state, tweens, count);
}
BENCHMARK(BM_MixedTweens)->Arg(kTweenCount);

// Starting tweens and completing them on the next update: the start and end path, with reuse.
void BM_StartAndCompleteTweens(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  const std::vector<GameObject*> objects = MakeObjects(engine, count);
  TweenRunner& tweens = engine.tweens();
  int completed = 0;
  for (auto _ : state) {
    for (GameObject* object : objects) {
      tweens.Scale(*object, 1.0f, 0.0f).OnComplete([&completed] { ++completed; });
    }
    tweens.Update(Engine::kFixedStep);
  }
  benchmark::DoNotOptimize(completed);
  ReportPerTween(state, count);
}
BENCHMARK(BM_StartAndCompleteTweens)->Arg(kTweenCount);

// The game's mix: 2,000 short tweens of 0.1 to 2 seconds (moves, jumps, scales, pops), each
// replaced by a new one from its completion callback, beside 8,000 long-running ones. At these
// durations about forty end and start again every frame.
void BM_ShortTweensReplacedBesideLongOnes(benchmark::State& state) {
  Engine engine;
  TweenRunner& tweens = engine.tweens();
  constexpr int kShort = 2000;
  for (GameObject* object : MakeObjects(engine, kTweenCount - kShort)) {
    tweens.Move(*object, {5.0f, 1.0f, -3.0f}, kLongSeconds);
  }
  const std::vector<GameObject*> objects = MakeObjects(engine, kShort);
  std::uint32_t draw = 12345u;
  int replaced = 0;
  // A new tween on the object, of a kind and duration that vary from one to the next.
  std::function<void(GameObject&)> start = [&](GameObject& object) {
    draw = draw * 1664525u + 1013904223u;
    const float seconds = 0.1f + 1.9f * static_cast<float>(draw >> 8) / 16777216.0f;
    Tween* tween = nullptr;
    switch ((draw >> 4) % 4) {
      case 0:
        tween = &tweens.Move(object, {5.0f, 1.0f, -3.0f}, seconds);
        break;
      case 1:
        tween = &tweens.Jump(object, {-2.0f, 0.0f, 4.0f}, 1.5f, 1, seconds);
        break;
      case 2:
        tween = &tweens.Scale(object, 1.2f, seconds).SetEase(Ease::OutSine);
        break;
      default:
        tween = &tweens.Rotate(object, {0.0f, 180.0f, 0.0f}, seconds);
        break;
    }
    tween->OnComplete([&start, &replaced, target = &object] {
      ++replaced;
      start(*target);
    });
  };
  for (GameObject* object : objects) start(*object);
  for (int i = 0; i < 120; ++i) tweens.Update(Engine::kFixedStep);  // past the first wave
  const int replacedBefore = replaced;
  for (auto _ : state) tweens.Update(Engine::kFixedStep);
  state.counters["replaced/frame"] =
      static_cast<double>(replaced - replacedBefore) / static_cast<double>(state.iterations());
  ReportPerTween(state, kTweenCount);
}
BENCHMARK(BM_ShortTweensReplacedBesideLongOnes);

// No tweens: what the engine pays for the library every frame.
void BM_IdleUpdate(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.tweens().Update(Engine::kFixedStep);
}
BENCHMARK(BM_IdleUpdate);

}  // namespace
}  // namespace sushi
