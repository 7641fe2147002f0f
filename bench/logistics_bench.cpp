#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/unit.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "logistics/carrier.h"
#include "logistics/products.h"
#include "logistics/stack.h"
#include "logistics/sushi_table.h"
#include "logistics/tray.h"
#include "logistics/tray_stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"

// What the restaurant's product logistics cost once the pools are warm: a change of the pile of
// trays in the player's hands, a product put on or taken off a stack of 32, and a whole logic
// frame of a busy land scene: three sushi tables converting, the player docked at an output and
// taking, and six products in the air.

namespace sushi {
namespace {

class Actor : public Unit {
 public:
  void Dive() override {}
};

// A product's model of a few parts, as the level data builds them.
Prefab ProductModel(const char* name) {
  return Prefab{name, [](GameObject& root) {
                  Engine& engine = root.engine();
                  for (int i = 0; i < 3; ++i) {
                    engine.CreateObject("part", &root).AddComponent<MeshRenderer>();
                  }
                }};
}

Prefab TrayModel() {
  return Prefab{"tray", [](GameObject& root) {
                  Tray& tray = root.AddComponent<Tray>();
                  tray.points = {{-0.1f, 0, 0}, {0.1f, 0, 0}};
                  root.AddComponent<MeshRenderer>();
                }};
}

// The game instance, the scene's pools and flight player, and an actor with a carrier on a pile.
struct Land {
  Land() {
    GameObject& object = engine.CreateObject("instance");
    saves = &object.AddComponent<InterstitialSaves>();
    object.AddComponent<Instance>();
    engine.CreateObject("PoolManager").AddComponent<PoolManager>();
    engine.CreateObject("Products").AddComponent<Products>();
    GameObject& body = engine.CreateObject("player");
    actor = &body.AddComponent<Actor>();
    auto controller = std::make_shared<AnimatorController>();
    controller->flags = {{"Carry", false}};
    controller->layers = {{"Base", {{"Idle"}}, {}}};
    actor->animator = Handle<Animator>(body.AddComponent<Animator>(controller));
    GameObject& pivot = engine.CreateObject("pivot", &body);
    actor->pivot = Handle<GameObject>(pivot);
    carrier = &body.AddComponent<Carrier>();
    carrier->unit = Handle<Unit>(*actor);
    GameObject& hands = engine.CreateObject("hands", &pivot);
    pile = &hands.AddComponent<TrayStack>();
    pile->tray = &tray;
    pile->pivot = Handle<GameObject>(hands);
    carrier->trayStack = Handle<TrayStack>(*pile);
  }

  Stack& MakeStack(const char* name, glm::vec3 at, int id, int limit) {
    GameObject& object = engine.CreateObject(name);
    object.transform().setPosition(at);
    Stack& stack = object.AddComponent<Stack>();
    stack.pivot = Handle<GameObject>(engine.CreateObject("pivot", &object));
    stack.limit = limit;
    stack.axes = {2, 2};
    SaveInstance& save = object.AddComponent<SaveInstance>();
    save.id = id;
    stack.saveInstance = Handle<SaveInstance>(save);
    return stack;
  }

  Prefab rollModel = ProductModel("roll");
  Prefab fishModel = ProductModel("fish");
  Prefab tray = TrayModel();
  ProductObject roll{"Roll", {}, &rollModel, 3};
  ProductObject fish{"Fish", {}, &fishModel, 1, &roll};
  Engine engine;
  InterstitialSaves* saves = nullptr;
  Actor* actor = nullptr;
  Carrier* carrier = nullptr;
  TrayStack* pile = nullptr;
};

// The carried pile of 6 (three trays) changing its top product back and forth.
void BM_CarriedPileSet(benchmark::State& state) {
  Land land;
  land.engine.Step();
  const std::vector<const ProductObject*> a(6, &land.fish);
  std::vector<const ProductObject*> b = a;
  b.back() = &land.roll;
  land.pile->Set(a);
  land.pile->Set(b);
  bool flip = false;
  for (auto _ : state) {
    land.pile->Set(flip ? a : b);
    flip = !flip;
  }
}
BENCHMARK(BM_CarriedPileSet);

// The carried pile growing from 5 to 6 and back: the top tray's product comes and goes.
void BM_CarriedPileGrowShrink(benchmark::State& state) {
  Land land;
  land.engine.Step();
  const std::vector<const ProductObject*> six(6, &land.fish);
  const std::vector<const ProductObject*> five(5, &land.fish);
  land.pile->Set(six);
  land.pile->Set(five);
  bool flip = false;
  for (auto _ : state) {
    land.pile->Set(flip ? five : six);
    flip = !flip;
  }
}
BENCHMARK(BM_CarriedPileGrowShrink);

// One Add and one Get with saving on a stack of 31 to 32 products, per iteration; a frame
// passes every eight.
void BM_StackAddAndGet(benchmark::State& state) {
  Land land;
  Stack& stack = land.MakeStack("Counter", {3, 0, 0}, 1, 32);
  land.engine.Step();
  for (int i = 0; i < 31; ++i) stack.Add(&land.roll, true);
  stack.Add(&land.roll, true);
  stack.Get(true, true);
  int changes = 0;
  for (auto _ : state) {
    stack.Add(&land.roll, true);
    benchmark::DoNotOptimize(stack.Get(true, true));
    if (++changes % 8 == 0) {
      state.PauseTiming();
      land.engine.Step();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["per_call"] = benchmark::Counter(
      2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackAddAndGet);

// A full kitchen working: every frame three tables may convert, the docked output hands over,
// and six products fly.
void BM_LandFrameFullKitchen(benchmark::State& state) {
  Land land;
  land.actor->capacity = 6;
  std::vector<Stack*> inputs;
  std::vector<Stack*> outputs;
  for (int t = 0; t < 3; ++t) {
    const float x = 4.0f * static_cast<float>(t);
    Stack& in = land.MakeStack("In", {x, 0, 2}, 10 + t, 32);
    Stack& out = land.MakeStack("Out", {x + 1, 0, 2}, 20 + t, 32);
    GameObject& object = land.engine.CreateObject("Table");
    object.transform().setPosition({x + 0.5f, 0, 3});
    SushiTable& table = object.AddComponent<SushiTable>();
    table.cooldown = 0.05f;
    table.input = Handle<Stack>(in);
    table.output = Handle<Stack>(out);
    table.preparationObject = Handle<GameObject>(land.engine.CreateObject("knife", &object));
    inputs.push_back(&in);
    outputs.push_back(&out);
  }
  outputs[0]->take = true;
  land.engine.Step();
  outputs[0]->Assign(land.carrier);
  int flying = 0;
  const auto keepBusy = [&] {
    for (Stack* in : inputs) {
      while (in->count() < 16) in->Add(&land.fish, true);
    }
    for (Stack* out : outputs) {
      if (!out->take && out->count() > 24) out->Get(true, true);
    }
    while (land.carrier->IsFull(0)) land.carrier->Get(true, nullptr);
    while (flying < 6) {
      ++flying;
      Products::Send(&land.roll, [&flying] { --flying; }, {0, 1, 0}, {5, 1, 5});
    }
  };
  for (int i = 0; i < 120; ++i) {
    keepBusy();
    land.engine.Step();
  }
  for (auto _ : state) {
    state.PauseTiming();
    keepBusy();
    state.ResumeTiming();
    land.engine.Step();
  }
}
BENCHMARK(BM_LandFrameFullKitchen);

}  // namespace
}  // namespace sushi
