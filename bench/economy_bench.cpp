// The money side against the frame budget:
// - FlyingMoneyTakenAndReturned: one note taken from the pool of flying money and parked again,
//   with a pool as large as a long session leaves it (every note that was ever in the air at
//   once). Stands for a payment or a pickup late in a game: its cost must not grow with the pool.
// - PileOfSixtyIdle: a frame with a full pile of 60 bundles beside a counter while the player is
//   elsewhere: what a waiting pile costs each frame.
// - PileOfSixtyFilledAndCollected: a pile rebuilt with 60 bundles, then walked over and collected,
//   every note flying into the player and paying in.
// - FieldPayingEveryFrame: one frame of a player who has stood on a field for over 6 s, when
//   every frame pays and sends a note.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>

#include "bench_land.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"

namespace sushi {
namespace {

// A land scene with the hub, the game instance, the pool, the balance and a bare player.
class MoneyScene : public BenchLand {
 public:
  MoneyScene() {
    Engine::BuildScope scope(engine_);
    BuildHub();
    player_ = &AddPlayer({0.0f, 0.0f, 0.0f});
  }

  Player& player() { return *player_; }

  MoneyStack& AddPile(glm::vec3 at) {
    Engine::BuildScope scope(engine_);
    GameObject& object = engine_.CreateObject("pile");
    object.transform().setPosition(at);
    return MakePile(object, 1);
  }

  PaymentField& AddField(int cost) { return BenchLand::AddField({0.0f, 0.0f, 0.0f}, cost, 2); }

 private:
  Player* player_ = nullptr;
};

void FlyingMoneyTakenAndReturned(benchmark::State& state) {
  MoneyScene scene;
  scene.engine().Step();
  MoneyManager& balance = scene.balance();
  // A burst that leaves the pool at its size, then everything parks.
  for (int64_t i = 0; i < state.range(0); ++i) {
    balance.Transfer(nullptr, {0, 0, 0}, {1, 0, 0}, nullptr, 0.1f);
  }
  for (int i = 0; i < 10; ++i) scene.engine().Step();
  for (auto _ : state) {
    balance.Transfer(nullptr, {0, 0, 0}, {1, 0, 0}, nullptr, 0.0f);
    scene.engine().Step();
  }
  state.counters["pool"] = static_cast<double>(balance.moneyPool.size());
}
BENCHMARK(FlyingMoneyTakenAndReturned)->Arg(16)->Arg(1024)->Arg(16384);

void PileOfSixtyIdle(benchmark::State& state) {
  MoneyScene scene;
  MoneyStack& pile = scene.AddPile({5, 0, 0});
  pile.space = 0.0f;
  scene.engine().Step();
  pile.Add(60, std::nullopt, true);
  for (int i = 0; i < 70; ++i) scene.engine().Step();
  for (auto _ : state) scene.engine().Step();
  state.counters["bundles"] = static_cast<double>(pile.list.size());
}
BENCHMARK(PileOfSixtyIdle);

void PileOfSixtyFilledAndCollected(benchmark::State& state) {
  MoneyScene scene;
  MoneyStack& pile = scene.AddPile({5, 0, 0});
  pile.space = 0.0f;
  scene.engine().Step();
  Transform& player = scene.player().transform();
  for (auto _ : state) {
    player.setPosition({-5, 0, 0});
    pile.Add(60, std::nullopt, true);
    while (pile.StoredCount() != static_cast<int>(pile.list.size())) scene.engine().Step();
    player.setPosition({5, 0, 0});
    for (int i = 0; i < 25; ++i) scene.engine().Step();
  }
  state.counters["money"] = scene.balance().money;
}
BENCHMARK(PileOfSixtyFilledAndCollected);

void FieldPayingEveryFrame(benchmark::State& state) {
  MoneyScene scene;
  scene.balance().cheats = true;  // the balance never runs dry
  PaymentField& field = scene.AddField(INT_MAX / 2);
  scene.engine().Step();
  field.setPayState(true);
  for (int i = 0; i < 6 * 60 + 10; ++i) scene.engine().Step();
  for (auto _ : state) scene.engine().Step();
  state.counters["notes"] = static_cast<double>(scene.balance().moneyPool.size());
  state.counters["paying"] = field.payState() ? 1 : 0;
}
// Fixed, so that the paid sum stays far below the price however fast the machine.
BENCHMARK(FieldPayingEveryFrame)->Iterations(20000);

}  // namespace
}  // namespace sushi
