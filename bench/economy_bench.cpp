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

#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"

namespace sushi {
namespace {

// A land scene with the hub, the game instance, the pool, the balance and a bare player.
class MoneyScene {
 public:
  MoneyScene() {
    engine_.log().SetEchoToStderr(false);
    Engine::BuildScope scope(engine_);
    GameManager& hub = engine_.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instance_;
    engine_.CreateObject("pools").AddComponent<PoolManager>();
    balance_ = &engine_.CreateObject("money").AddComponent<MoneyManager>();
    balance_->moneyPrefab = &note_;
    player_ = &engine_.CreateObject("player").AddComponent<Player>();
    player_->land = true;
  }

  Engine& engine() { return engine_; }
  MoneyManager& balance() { return *balance_; }
  Player& player() { return *player_; }

  MoneyStack& AddPile(glm::vec3 at) {
    Engine::BuildScope scope(engine_);
    GameObject& object = engine_.CreateObject("pile");
    object.transform().setPosition(at);
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = 1;
    MoneyStack& pile = object.AddComponent<MoneyStack>();
    pile.prefab = &bundle_;
    pile.saveInstance = Handle<SaveInstance>(id);
    return pile;
  }

  PaymentField& AddField(int cost) {
    Engine::BuildScope scope(engine_);
    GameObject& object = engine_.CreateObject("field");
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = 2;
    PaymentField& field = object.AddComponent<PaymentField>();
    field.cost = cost;
    field.saveInstance = Handle<SaveInstance>(id);
    field.pivot = Handle<GameObject>(engine_.CreateObject("pivot", &object));
    return field;
  }

 private:
  Engine engine_;
  Prefab note_{"note", [](GameObject&) {}};
  Prefab bundle_{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab instance_{"instance", [](GameObject& root) {
                     root.AddComponent<InterstitialSaves>();
                     root.AddComponent<Instance>();
                   }};
  MoneyManager* balance_ = nullptr;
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
