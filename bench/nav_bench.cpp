// Navigation costs against the frame budget: the underwater field at full dive (150 by 150, 300
// wandering fish, open or with rocks), a restaurant-sized floor with obstacles (path queries of
// customers walking to seats, and the rebuild after a purchased counter appears), a grown
// restaurant of two hundred boxes, a sea floor whose scenery is four hundred obstacles, and the
// free-space queries behind a target in a rock (its nearest clear point, and the nearest one a
// walker can reach) and behind the joystick's slide, on rock fields of growing size.

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/nav/nav_agent_motion.h"
#include "platform/nav/nav_free_space.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_math.h"

namespace sushi {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Uniform floats in [a, b] from a fixed seed, the same on every run.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  float operator()(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(engine_);
  }

 private:
  std::mt19937 engine_;
};

// Rocks on the underwater field: boulders and reefs turned every way, on a jittered lattice so
// that fish often have one between them and their target.
std::vector<NavObstacle> Rocks(int count, Draw& draw) {
  std::vector<NavObstacle> rocks;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float spacing = 140.0f / static_cast<float>(side);
  for (int i = 0; i < count; ++i) {
    const float x = -70.0f + spacing * (static_cast<float>(i % side) + draw(0.2f, 0.8f));
    const float z = -70.0f + spacing * (static_cast<float>(i / side) + draw(0.2f, 0.8f));
    rocks.push_back({{x, 0, z}, {draw(0.4f, 1.6f), 1, draw(0.3f, 1.2f)}, draw(0, 180)});
  }
  return rocks;
}

void AddRocks(NavGeometry& surface, int count, Draw& draw) {
  for (const NavObstacle& rock : Rocks(count, draw)) surface.AddObstacle(rock);
}

// The underwater field at full dive: every fish picks a new target near its start point every 2
// to 5 seconds, and walks to it. Arg 0 is the open field (targets within 1.5 m, every path one
// straight line: this measures steering); the others put that many rocks on the field and let
// fish head up to 12 m away, so paths bend around rocks and come from the graph.
void BM_UnderwaterFrame300WanderingFish(benchmark::State& state) {
  NavGeometry surface({{-75, -75, 75, 75}}, 0.5f);
  Draw draw(7);
  const int rocks = static_cast<int>(state.range(0));
  AddRocks(surface, rocks, draw);
  const float reach = rocks == 0 ? 1.5f : 12.0f;
  surface.Rebuild();
  struct Fish {
    NavAgentMotion agent;
    glm::vec3 start;
    float nextTargetSeconds;
  };
  std::vector<Fish> fish;
  for (int i = 0; i < 300; ++i) {
    NavAgentSettings settings;
    settings.speed = 2.0f;
    settings.stoppingDistance = 0.1f;
    Fish one{NavAgentMotion(&surface, settings), {draw(-75, 75), 0, draw(-75, 75)}, 0.0f};
    one.agent.Warp(one.start);
    one.start = one.agent.Position();
    fish.push_back(std::move(one));
  }
  float clock = 0.0f;
  auto frame = [&] {
    for (Fish& f : fish) {
      if (clock >= f.nextTargetSeconds) {
        const float rx = draw(-reach, reach);
        const float rz = draw(-reach, reach);
        f.agent.SetDestination(f.start + glm::vec3(rx, 0, rz));
        f.nextTargetSeconds = clock + draw(2, 5);
      }
      f.agent.Step(kFrame);
    }
    clock += kFrame;
  };
  for (int i = 0; i < 120; ++i) frame();  // past the first frame, where every fish picks at once
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(fish.front().agent.Position());
  }
}
BENCHMARK(BM_UnderwaterFrame300WanderingFish)
    ->Arg(0)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// A restaurant: a hall, a kitchen behind a partition with a door, and a pier to the dive zone;
// counters with seats along them, sushi tables, product stacks, bins and pillars.
struct Land {
  NavGeometry surface{{{-20, -15, 20, 15}, {-20, 15, -4, 27}, {-3, -35, 3, -15}}, 0.4f};
  std::vector<glm::vec3> seats;
  std::vector<glm::vec3> spawns;

  Land() {
    for (int i = 0; i < 8; ++i) {  // service counters in two rows, every other one turned a little
      const float x = -15.0f + 10.0f * static_cast<float>(i % 4);
      const float z = i < 4 ? -6.0f : 4.0f;
      const float yaw = (i % 2 == 0) ? 0.0f : 15.0f;
      surface.AddObstacle({{x, 0, z}, {1.6f, 0.5f, 0.6f}, yaw});
      for (int s = -1; s <= 1; ++s)
        seats.push_back({x + 1.0f * static_cast<float>(s), 0, z - 1.4f});
    }
    for (int i = 0; i < 4; ++i) {  // sushi tables in the kitchen
      surface.AddObstacle({{-17.0f + 4.0f * static_cast<float>(i), 0, 21}, {1, 0.5f, 1}, 0});
    }
    for (int i = 0; i < 6; ++i) {  // product stacks
      surface.AddObstacle({{-18.0f + 6.0f * static_cast<float>(i), 0, 12}, {0.3f, 1, 0.3f}, 45});
    }
    surface.AddObstacle({{17, 0, 12}, {0.4f, 0.5f, 0.4f}, 0});  // bins
    surface.AddObstacle({{-17, 0, -12}, {0.4f, 0.5f, 0.4f}, 0});
    surface.AddObstacle({{-16, 0, 15}, {4, 1, 0.15f}, 0});  // kitchen partition, a door at x = -10
    surface.AddObstacle({{-6, 0, 15}, {2, 1, 0.15f}, 0});
    for (int i = 0; i < 6; ++i) {  // pillars
      surface.AddObstacle({{-12.0f + 8.0f * static_cast<float>(i % 4), 0, i < 4 ? -1.0f : 9.0f},
                           {0.3f, 2, 0.3f},
                           0});
    }
    for (int i = 0; i < 20; ++i) spawns.push_back({-2.5f + 0.25f * static_cast<float>(i), 0, -33});
    surface.Rebuild();
  }
};

void BM_LandPathQueryToASeat(benchmark::State& state) {
  Land land;
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec3 from = land.spawns[i % land.spawns.size()];
    const glm::vec3 to = land.seats[(i * 7) % land.seats.size()];
    benchmark::DoNotOptimize(land.surface.FindPath(from, to));
    ++i;
  }
}
BENCHMARK(BM_LandPathQueryToASeat)->Unit(benchmark::kMicrosecond);

// The slowest kinds of query: across the whole floor, into the kitchen through its door, and to a
// point inside a counter (moved to the nearest reachable point first).
void BM_LandPathQueryWorstCases(benchmark::State& state) {
  Land land;
  const std::vector<std::pair<glm::vec3, glm::vec3>> queries = {
      {{0, 0, -34}, {-19, 0, 26}},   // pier end to the kitchen's far corner
      {{19, 0, 14}, {-19, 0, -14}},  // hall corner to hall corner, through the counters
      {{0, 0, -34}, {5, 0, 4.2f}},   // into a counter
      {{-19, 0, 26}, {2.5f, 0, -34.5f}},
  };
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = queries[i % queries.size()];
    benchmark::DoNotOptimize(land.surface.FindPath(from, to));
    ++i;
  }
}
BENCHMARK(BM_LandPathQueryWorstCases)->Unit(benchmark::kMicrosecond);

// Twenty customers walking from the spawn line to seats (new seats as they arrive): one frame.
void BM_LandFrame20CustomersWalking(benchmark::State& state) {
  Land land;
  std::vector<NavAgentMotion> customers;
  for (std::size_t i = 0; i < 20; ++i) {
    NavAgentSettings settings;
    settings.speed = 2.5f;
    settings.radius = 0.4f;
    settings.stoppingDistance = 0.3f;
    customers.emplace_back(&land.surface, settings);
    customers.back().Warp(land.spawns[i]);
    customers.back().SetDestination(land.seats[i]);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < customers.size(); ++i) {
      NavAgentMotion& customer = customers[i];
      customer.Step(kFrame);
      if (customer.DistanceToDestination() < customer.Settings().stoppingDistance) {
        customer.Warp(land.spawns[i]);
        customer.SetDestination(land.seats[next++ % land.seats.size()]);
      }
    }
  }
}
BENCHMARK(BM_LandFrame20CustomersWalking)->Unit(benchmark::kMicrosecond);

// Queries from every start to a spread of the seats, so that the graph knows its links as it does
// in a running game (links are found when a query first reaches a node).
void AskEveryWay(const NavGeometry& surface, const std::vector<glm::vec3>& starts,
                 const std::vector<glm::vec3>& ends) {
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      benchmark::DoNotOptimize(surface.FindPath(starts[i], ends[(i * 5 + k * 7) % ends.size()]));
    }
  }
}

// A purchase reveals a counter: the obstacle is added and the path graph brought up to date, with
// the links that customers' queries have found so far, and the next customer's query after it.
void BM_LandRebuildAfterObstacleAppears(benchmark::State& state) {
  Land land;
  for (auto _ : state) {
    const int id = land.surface.AddObstacle({{10, 0, -11}, {1.6f, 0.5f, 0.6f}, 0});
    land.surface.Rebuild();
    benchmark::DoNotOptimize(land.surface.FindPath(land.spawns[3], land.seats[5]));
    state.PauseTiming();
    land.surface.RemoveObstacle(id);
    land.surface.Rebuild();
    AskEveryWay(land.surface, land.spawns, land.seats);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LandRebuildAfterObstacleAppears)->Unit(benchmark::kMicrosecond);

// A restaurant grown over hours of play: a 60 by 40 hall of two hundred boxes (counters in rows,
// tables and stacks between them), with a kitchen behind a wall of doors.
struct GrownRestaurant {
  NavGeometry surface{{{-30, -20, 30, 20}, {-30, 20, 30, 30}}, 0.4f};
  std::vector<glm::vec3> seats;
  std::vector<glm::vec3> starts;

  GrownRestaurant() {
    Draw draw(11);
    int boxes = 0;
    for (int row = 0; row < 8; ++row) {  // counters: 8 rows of 10, seats in front
      for (int i = 0; i < 10; ++i) {
        const float x = -26.0f + 5.8f * static_cast<float>(i);
        const float z = -17.0f + 4.6f * static_cast<float>(row);
        surface.AddObstacle({{x, 0, z}, {1.6f, 0.5f, 0.5f}, (i + row) % 3 == 0 ? 10.0f : 0.0f});
        ++boxes;
        seats.push_back({x - 0.8f, 0, z - 1.2f});
        seats.push_back({x + 0.8f, 0, z - 1.2f});
      }
    }
    for (int row = 0; row < 7; ++row) {  // small tables and stacks between the rows
      for (int i = 0; i < 14; ++i) {
        const float x = -27.0f + 4.1f * static_cast<float>(i) + draw(-0.3f, 0.3f);
        const float z = -14.8f + 4.6f * static_cast<float>(row);
        surface.AddObstacle({{x, 0, z}, {0.35f, 1, 0.35f}, draw(0, 90)});
        ++boxes;
      }
    }
    for (int i = 0; i < 10; ++i) {  // the kitchen wall, a door between every two pieces
      surface.AddObstacle({{-27.0f + 6.0f * static_cast<float>(i), 0, 20}, {2.2f, 1, 0.15f}, 0});
      ++boxes;
    }
    for (int i = 0; boxes < 200; ++i, ++boxes) {  // kitchen tables
      surface.AddObstacle({{-26.0f + 4.6f * static_cast<float>(i), 0, 25}, {1, 0.5f, 1}, 0});
    }
    for (int i = 0; i < 40; ++i) starts.push_back({draw(-29, 29), 0, draw(-19.5f, 29)});
    surface.Rebuild();
  }
};

// Customers re-planning from wherever they stand (a new seat, a freed queue place): queries from
// many starts to many seats, few of them seen before.
void BM_GrownRestaurantQueriesFromManyStarts(benchmark::State& state) {
  GrownRestaurant hall;
  Draw draw(5);
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec3 from =
        hall.starts[i % hall.starts.size()] + glm::vec3(draw(-0.5f, 0.5f), 0, draw(-0.5f, 0.5f));
    const glm::vec3 to = hall.seats[(i * 13) % hall.seats.size()];
    benchmark::DoNotOptimize(hall.surface.FindPath(from, to));
    ++i;
  }
}
BENCHMARK(BM_GrownRestaurantQueriesFromManyStarts)->Unit(benchmark::kMicrosecond);

// Forty customers walking to seats in the grown restaurant, each re-planning to a new seat every
// 3 seconds or on arrival: one frame.
void BM_GrownRestaurantFrame40CustomersReplanning(benchmark::State& state) {
  GrownRestaurant hall;
  std::vector<NavAgentMotion> customers;
  std::vector<float> replanAt;
  for (std::size_t i = 0; i < 40; ++i) {
    NavAgentSettings settings;
    settings.speed = 2.5f;
    settings.radius = 0.4f;
    settings.stoppingDistance = 0.3f;
    customers.emplace_back(&hall.surface, settings);
    customers.back().Warp(hall.starts[i]);
    customers.back().SetDestination(hall.seats[(i * 7) % hall.seats.size()]);
    replanAt.push_back(0.075f * static_cast<float>(i));
  }
  std::size_t next = 0;
  float clock = 0.0f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < customers.size(); ++i) {
      NavAgentMotion& customer = customers[i];
      if (clock >= replanAt[i] ||
          customer.DistanceToDestination() < customer.Settings().stoppingDistance) {
        customer.SetDestination(hall.seats[(next++ * 13) % hall.seats.size()]);
        replanAt[i] = clock + 3.0f;
      }
      customer.Step(kFrame);
    }
    clock += kFrame;
  }
}
BENCHMARK(BM_GrownRestaurantFrame40CustomersReplanning)->Unit(benchmark::kMicrosecond);

// A purchase in the grown restaurant: one more counter among two hundred boxes, and the graph
// brought up to date with the links that earlier queries found, and the next query after it.
void BM_GrownRestaurantRebuildAfterObstacleAppears(benchmark::State& state) {
  GrownRestaurant hall;
  for (auto _ : state) {
    const int id = hall.surface.AddObstacle({{1, 0, -19.2f}, {1.6f, 0.5f, 0.5f}, 0});
    hall.surface.Rebuild();
    benchmark::DoNotOptimize(hall.surface.FindPath(hall.starts[3], hall.seats[5]));
    state.PauseTiming();
    hall.surface.RemoveObstacle(id);
    hall.surface.Rebuild();
    AskEveryWay(hall.surface, hall.starts, hall.seats);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GrownRestaurantRebuildAfterObstacleAppears)->Unit(benchmark::kMicrosecond);

// The sea floor of the "Water" scene built from nothing with its scenery as obstacles: the
// surface made, four hundred rocks added and the graph built, as on scene activation, and the
// first fish's query across the field (which finds the links it needs).
void BM_SeaFloorBuild400Rocks(benchmark::State& state) {
  for (auto _ : state) {
    NavGeometry surface({{-75, -75, 75, 75}}, 0.5f);
    Draw draw(3);
    AddRocks(surface, 400, draw);
    surface.Rebuild();
    benchmark::DoNotOptimize(surface.FindPath({-70, 0, -70}, {70, 0, 70}));
  }
}
BENCHMARK(BM_SeaFloorBuild400Rocks)->Unit(benchmark::kMillisecond);

// The free space of a sea floor of `rocks` rocks, each grown by a fish's radius of 0.5 m, as the
// surface hands it to its queries.
NavFreeSpace RockField(int rocks) {
  constexpr float kFishRadius = 0.5f;
  Draw draw(3);
  std::vector<NavBox> boxes;
  for (const NavObstacle& rock : Rocks(rocks, draw)) {
    const glm::vec2 half{rock.halfExtents.x + kFishRadius, rock.halfExtents.z + kFishRadius};
    boxes.emplace_back(glm::vec2(rock.centre.x, rock.centre.z), half,
                       NavSinCosDegrees(rock.yawDegrees));
  }
  const float edge = 75.0f - kFishRadius;
  return NavFreeSpace({-edge, -edge}, {edge, edge}, std::move(boxes));
}

// Up to 256 points inside the rocks, one a rock, the same on every run.
std::vector<glm::vec2> TargetsInRocks(const NavFreeSpace& field) {
  Draw draw(9);
  std::vector<glm::vec2> targets;
  for (const NavBox& rock : field.Boxes()) {
    const glm::vec2 lo = rock.BoundsMin();
    const glm::vec2 hi = rock.BoundsMax();
    for (int tries = 0; tries < 20 && targets.size() < 256; ++tries) {
      const glm::vec2 p{draw(lo.x, hi.x), draw(lo.y, hi.y)};
      if (rock.Contains(p)) {
        targets.push_back(p);
        break;
      }
    }
  }
  return targets;
}

// A fish's new target lands in a rock: the surface moves it to the nearest clear point before it
// plans. Points spread over the rocks' insides, one query an iteration; Arg is the number of rocks.
void BM_NearestClearPointInARock(benchmark::State& state) {
  const NavFreeSpace field = RockField(static_cast<int>(state.range(0)));
  const std::vector<glm::vec2> targets = TargetsInRocks(field);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(field.NearestClearPoint(targets[i % targets.size()]));
    ++i;
  }
}
BENCHMARK(BM_NearestClearPointInARock)->Arg(100)->Arg(400)->Arg(1600);

// A target in a rock whose nearest clear points lie on a part of the floor the walker cannot
// reach: the query is asked for the nearest one at least half a metre east of the target, so the
// rock's own nearer faces are turned down first. The same targets as above; Arg is the number of
// rocks.
void BM_NearestClearPointWhereInARock(benchmark::State& state) {
  const NavFreeSpace field = RockField(static_cast<int>(state.range(0)));
  const std::vector<glm::vec2> targets = TargetsInRocks(field);
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec2 target = targets[i % targets.size()];
    benchmark::DoNotOptimize(
        field.NearestClearPointWhere(target, [&](glm::vec2 q) { return q.x > target.x + 0.5f; }));
    ++i;
  }
}
BENCHMARK(BM_NearestClearPointWhereInARock)->Arg(100)->Arg(400)->Arg(1600);

// The joystick's slide: a diver pressed against the rocks moves a frame's step at a run (0.1 m) in
// any direction, and the slide asks where that step first leaves the free space. Starts on the
// rocks' faces and in the open water between them; Arg is the number of rocks.
void BM_FirstHitOfAFramesStep(benchmark::State& state) {
  const NavFreeSpace field = RockField(static_cast<int>(state.range(0)));
  Draw draw(13);
  std::vector<std::pair<glm::vec2, glm::vec2>> steps;
  for (int i = 0; i < 256; ++i) {
    const glm::vec2 start = field.NearestClearPoint({draw(-74, 74), draw(-74, 74)});
    const float angle = draw(0, 360);
    const NavSinCos direction = NavSinCosDegrees(angle);
    steps.emplace_back(start, glm::vec2(direction.sin, direction.cos) * 0.1f);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, step] = steps[i % steps.size()];
    benchmark::DoNotOptimize(field.FirstHit(from, step));
    ++i;
  }
}
BENCHMARK(BM_FirstHitOfAFramesStep)->Arg(100)->Arg(400)->Arg(1600);

}  // namespace
}  // namespace sushi
