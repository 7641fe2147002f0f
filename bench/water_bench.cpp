#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "actors/player.h"
#include "allocation_count.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "fishing/fish.h"
#include "fishing/fisher.h"
#include "fishing/tentacle_arm.h"
#include "fishing/underwater.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"

// The player the test scenes stand on, shared with them.
#include "../tests/support/test_player.h"

// The underwater scene at full dive, as a player of the last dive level meets it.
//   BM_BuildWater: what entering "Water" costs in the frame the scene appears: the field sizes
//     itself, scatters 350 scenery pieces, spawns 300 fish on the water's navigation surface,
//     places its walls, and the fisher puts its tentacles on the player (budget 20 ms).
//   BM_WaterFrame: one logic frame of that dive with every fish wandering, every tentacle busy
//     and the catch cycle running every frame (no cooldown), so its sort of the 300 fish is in
//     each frame (budget 100 us median). "allocs" counts heap allocations per frame.

namespace sushi {
namespace {

constexpr int kTentacles = 6;

// A piece of scenery of a few low-poly parts, as the content side builds corals and rocks.
void BuildScenery(GameObject& root, MeshRenderer::Mesh base, MeshRenderer::Mesh top) {
  Engine& engine = root.engine();
  GameObject& foot = engine.CreateObject("part", &root);
  foot.AddComponent<MeshRenderer>().mesh = base;
  GameObject& crown = engine.CreateObject("part", &root);
  crown.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
  crown.AddComponent<MeshRenderer>().mesh = top;
  GameObject& side = engine.CreateObject("part", &root);
  side.transform().setLocalPosition({0.4f, 0.4f, 0.0f});
  side.transform().setLocalScale(glm::vec3(0.4f));
  side.AddComponent<MeshRenderer>().mesh = top;
}

// Everything the water scene holds, kept alive for the engines that use it.
struct WaterContent {
  FishObject kinds[3] = {{"Salmon"}, {"Tuna"}, {"Eel"}};
  std::vector<Prefab> fish;
  std::vector<Prefab> scenery;
  Prefab tentacle{"tentacle", [](GameObject& root) { BuildTentacle(root, TentacleLook{}); }};

  WaterContent() {
    for (const FishObject& kind : kinds) {
      fish.push_back({kind.name, [&kind](GameObject& root) {
                        Fish& swimmer = root.AddComponent<Fish>();
                        swimmer._item = &kind;
                        swimmer.agent = Handle<NavAgent>(root.AddComponent<NavAgent>());
                        root.AddComponent<MeshRenderer>().mesh = MeshRenderer::Mesh::Capsule;
                      }});
    }
    scenery.push_back({"coral", [](GameObject& root) {
                         BuildScenery(root, MeshRenderer::Mesh::Cylinder, MeshRenderer::Mesh::Cone);
                       }});
    scenery.push_back({"rock", [](GameObject& root) {
                         BuildScenery(root, MeshRenderer::Mesh::Sphere, MeshRenderer::Mesh::Box);
                       }});
    scenery.push_back({"weed", [](GameObject& root) {
                         BuildScenery(root, MeshRenderer::Mesh::Cylinder,
                                      MeshRenderer::Mesh::Capsule);
                       }});
  }
};

// The game instance at full dive with every kind unlocked and a hold that never fills.
void MakeInstance(Engine& engine, const WaterContent& content) {
  Instance& instance = engine.CreateObject("instance").AddComponent<Instance>();
  instance._catcher._capacity = {1000000, 1000000};
  instance._catcher.upgrades.capacityMax = 1;
  instance._catcher.upgrades.diveMax = 3;
  instance._catcher.upgrades.diveLevel = 3;
  for (const Prefab& kind : content.fish) instance.availableFish.push_back(&kind);
}

void RegisterWater(Engine& engine, const WaterContent& content, float cooldown) {
  engine.scenes().Register("Water", [&content, cooldown](Engine& e) {
    e.CreateObject("hub").AddComponent<GameManager>();
    e.CreateObject("water").AddComponent<NavigationSurface>().SetFloor({{-75, -75, 75, 75}}, 0.4f);
    testing::TestPlayerSetup setup;
    setup.land = false;
    Player& player = *testing::BuildTestPlayer(e, setup).player;
    GameObject& diver = player.gameObject();
    Fisher& fisher = e.CreateObject("fisher", &diver).AddComponent<Fisher>();
    fisher.unit = Handle<Player>(player);
    fisher.tentacle = &content.tentacle;
    fisher.tentaclesNumber = {kTentacles, kTentacles, kTentacles, kTentacles};
    fisher.cooldown = cooldown;
    fisher.distance = 90.0f;
    Underwater& field = e.CreateObject("field").AddComponent<Underwater>();
    field.fisher = Handle<Fisher>(fisher);
    field.ground = Handle<GameObject>(e.CreateObject("sea floor"));
    field.boundaries.north = Handle<GameObject>(e.CreateObject("north"));
    field.boundaries.east = Handle<GameObject>(e.CreateObject("east"));
    field.boundaries.south = Handle<GameObject>(e.CreateObject("south"));
    field.boundaries.west = Handle<GameObject>(e.CreateObject("west"));
    Underwater::FishGroup group;
    for (const Prefab& kind : content.fish) group.fish.push_back(&kind);
    field.fish = std::vector<Underwater::FishGroup>(4, group);
    for (const Prefab& piece : content.scenery) field.corrals.push_back(&piece);
  });
}

void BM_BuildWater(benchmark::State& state) {
  const WaterContent content;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    engine->log().SetEchoToStderr(false);
    MakeInstance(*engine, content);
    RegisterWater(*engine, content, 1.0f);
    engine->scenes().Load("Water");
    state.ResumeTiming();
    engine->Step();  // the scene is built and has its first frame
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildWater)->Unit(benchmark::kMillisecond);

void BM_WaterFrame(benchmark::State& state) {
  const WaterContent content;
  Engine engine;
  engine.log().SetEchoToStderr(false);
  MakeInstance(engine, content);
  RegisterWater(engine, content, 0.0f);
  engine.scenes().Load("Water");
  for (int frame = 0; frame < 120; ++frame) engine.Step();  // every tentacle at work
  const long before = bench::allocations.load();
  for (auto _ : state) engine.Step();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WaterFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Iterations(2000);

}  // namespace
}  // namespace sushi
