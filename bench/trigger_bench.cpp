// Trigger volumes against the frame budget: a large floor of still zones (boxes, some turned, and
// spheres, grouped under station objects the way a level is built) with a few actors walking
// circles through them, entering and leaving zones as they go; and the same floor with the churn
// of a busy restaurant: carts carrying products, zones switched on and off as stations open and
// close, products consumed and new ones spawned, large service areas overlapping the small zones.

#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/trigger/trigger_volume.h"

namespace sushi {
namespace {

// Counts reports, so that the calls are made and paid for as a game's would be.
class ReportCounter : public Component {
 public:
  explicit ReportCounter(long& count) : count_(count) {}
  void OnTriggerEnter(TriggerVolume&) override { ++count_; }
  void OnTriggerExit(TriggerVolume&) override { ++count_; }

 private:
  long& count_;
};

class TriggerScene {
 public:
  TriggerScene(int stillCount, int actorCount) {
    engine_.log().SetEchoToStderr(false);
    BuildFloor(stillCount);
    BuildActors(actorCount);
    // Settle: the first step pairs everything that starts out overlapping.
    engine_.Step();
  }

  Engine& engine() { return engine_; }
  long& reportCounter() { return reports_; }
  float extent() const { return extent_; }
  long reports() const { return reports_; }

  // Each actor walks its own circle at about 4 m/s.
  void MoveActors() {
    const float t = static_cast<float>(++frame_) * Engine::kFixedStep;
    for (std::size_t i = 0; i < actors_.size(); ++i) {
      const Walk& walk = walks_[i];
      const float angle = walk.phase + t * 4.0f / walk.radius;
      actors_[i]->transform().setPosition(
          walk.center + walk.radius * glm::vec3(std::cos(angle), 0, std::sin(angle)));
    }
  }

 private:
  struct Walk {
    glm::vec3 center{0.0f};
    float radius = 1.0f;
    float phase = 0.0f;
  };

  // Zones on a 2 m lattice, a hundred to a station, stations under one level root.
  void BuildFloor(int stillCount) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(stillCount))));
    GameObject& level = engine_.CreateObject("level");
    GameObject* station = nullptr;
    for (int i = 0; i < stillCount; ++i) {
      if (i % 100 == 0) station = &engine_.CreateObject("station", &level);
      GameObject& zone = engine_.CreateObject("zone", station);
      const float x = static_cast<float>(i % side) * 2.0f;
      const float z = static_cast<float>(i / side) * 2.0f;
      zone.transform().setPosition({x, 0, z});
      if (i % 3 == 0) {
        zone.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 0.5f});
      } else {
        zone.transform().setEulerAngles({0, static_cast<float>(i % 4) * 30.0f, 0});
        zone.AddComponent<TriggerVolume>(
            TriggerVolume::Box{.center = {0, 0.5f, 0}, .size = {1.2f, 1, 0.8f}});
      }
      zone.AddComponent<ReportCounter>(reports_);
    }
    extent_ = static_cast<float>(side) * 2.0f;
  }

  void BuildActors(int actorCount) {
    for (int i = 0; i < actorCount; ++i) {
      GameObject& actor = engine_.CreateObject("actor");
      actor.AddComponent<TriggerVolume>(
          TriggerVolume::Sphere{.center = {0, 0.5f, 0}, .radius = 0.4f});
      actor.AddComponent<ReportCounter>(reports_);
      const float share = static_cast<float>(i) / static_cast<float>(std::max(actorCount, 1));
      walks_.push_back(
          {{extent_ * share, 0, extent_ * (1.0f - share)}, 3.0f + 5.0f * share, share * 6.0f});
      actors_.push_back(&actor);
    }
  }

  Engine engine_;
  std::vector<GameObject*> actors_;
  std::vector<Walk> walks_;
  float extent_ = 0.0f;
  long frame_ = 0;
  long reports_ = 0;
};

void ReportPerFrame(benchmark::State& state, const TriggerScene& scene, long reportsBefore) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["reports/frame"] = static_cast<double>(scene.reports() - reportsBefore) / frames;
}

// A whole engine frame: actors moved, then Step (the trigger phase is nearly all of it here).
// 2,000 still volumes and 50 moving ones stand for a grown restaurant at rush hour; the others
// show the cost growing with the number of still volumes (it should not) and what still volumes
// cost alone (nothing).
void BM_TriggerFrame(benchmark::State& state) {
  TriggerScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const long reportsBefore = scene.reports();
  for (auto _ : state) {
    scene.MoveActors();
    scene.engine().Step();
  }
  ReportPerFrame(state, scene, reportsBefore);
  state.counters["pairs"] = static_cast<double>(scene.engine().triggers().PairCount());
}
BENCHMARK(BM_TriggerFrame)
    ->Args({2000, 50})
    ->Args({500, 50})
    ->Args({8000, 50})
    ->Args({2000, 0})
    ->Unit(benchmark::kMicrosecond);

// The churn of a busy restaurant on the same floor, every frame: 40 carts (moving parents) carry
// two products each through the zones; 10 zones are switched off or on again (a station opening,
// a product picked up); 5 products are consumed (destroyed) and 5 spawned; 30 large service areas
// overlap the small zones and each other. Tens of reports a frame.
class ChurnScene {
 public:
  static constexpr int kCarts = 40;
  static constexpr int kSwitchedPerFrame = 10;
  static constexpr int kReplacedPerFrame = 5;

  explicit ChurnScene(int stillCount) : floor_(stillCount, 0) {
    Engine& engine = floor_.engine();
    for (int i = 0; i < 30; ++i) {  // service areas
      GameObject& area = engine.CreateObject("area");
      area.transform().setPosition({Coordinate(i * 7), 0, Coordinate(i * 13)});
      area.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 6.0f});
      area.AddComponent<ReportCounter>(floor_.reportCounter());
    }
    for (int i = 0; i < kCarts; ++i) {
      GameObject& cart = engine.CreateObject("cart");
      for (int k = 0; k < 2; ++k) {
        GameObject& product = engine.CreateObject("product", &cart);
        product.transform().setLocalPosition({0.3f * static_cast<float>(k), 0.8f, 0});
        product.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 0.25f});
        product.AddComponent<ReportCounter>(floor_.reportCounter());
      }
      carts_.push_back(&cart);
    }
    for (const auto& object : engine.objects()) {
      if (object->name() == "zone") zones_.push_back(object->GetComponent<TriggerVolume>());
    }
    for (int i = 0; i < 200; ++i) Spawn();
    engine.Step();
  }

  Engine& engine() { return floor_.engine(); }
  long reports() const { return floor_.reports(); }

  void Frame() {
    const float t = static_cast<float>(++frame_) * Engine::kFixedStep;
    for (std::size_t i = 0; i < carts_.size(); ++i) {
      const float phase = static_cast<float>(i) * 0.7f;
      const float radius = 4.0f + static_cast<float>(i % 5) * 2.0f;
      const glm::vec3 centre{Coordinate(static_cast<int>(i) * 11), 0,
                             Coordinate(static_cast<int>(i) * 17)};
      const float angle = phase + t * 3.0f / radius;
      carts_[i]->transform().setPosition(centre +
                                         radius * glm::vec3(std::cos(angle), 0, std::sin(angle)));
      carts_[i]->transform().setEulerAngles({0, angle * 57.3f, 0});
    }
    for (int k = 0; k < kSwitchedPerFrame; ++k) {
      TriggerVolume* zone = zones_[(next_++ * 7919) % zones_.size()];
      zone->setEnabled(!zone->enabled());
    }
    for (int k = 0; k < kReplacedPerFrame; ++k) {
      engine().Destroy(*spawned_.front());
      spawned_.erase(spawned_.begin());
      Spawn();
    }
    engine().Step();
  }

 private:
  float Coordinate(int seed) const {
    return static_cast<float>((seed * 37) % 100) * 0.01f * floor_.extent();
  }
  void Spawn() {
    GameObject& product = engine().CreateObject("spawned");
    product.transform().setPosition(
        {Coordinate(spawnCount_ * 29), 0.5f, Coordinate(spawnCount_ * 31 + 5)});
    product.AddComponent<TriggerVolume>(TriggerVolume::Sphere{.radius = 0.3f});
    product.AddComponent<ReportCounter>(floor_.reportCounter());
    spawned_.push_back(&product);
    ++spawnCount_;
  }

  TriggerScene floor_;
  std::vector<GameObject*> carts_;
  std::vector<TriggerVolume*> zones_;
  std::vector<GameObject*> spawned_;
  std::size_t next_ = 0;
  int spawnCount_ = 0;
  long frame_ = 0;
};

void BM_TriggerChurnFrame(benchmark::State& state) {
  ChurnScene scene(static_cast<int>(state.range(0)));
  const long reportsBefore = scene.reports();
  for (auto _ : state) scene.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["reports/frame"] = static_cast<double>(scene.reports() - reportsBefore) / frames;
  state.counters["pairs"] = static_cast<double>(scene.engine().triggers().PairCount());
}
BENCHMARK(BM_TriggerChurnFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sushi
