#pragma once

#include <glm/glm.hpp>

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

// The land scene the logic benchmarks build on: the hub with the game instance, the object pool
// and the balance, and the pieces a benchmark adds to them. Each piece wakes when it is built,
// or, built inside an open build scope, when that scope closes.
class BenchLand {
 public:
  BenchLand(const BenchLand&) = delete;
  BenchLand& operator=(const BenchLand&) = delete;

  Engine& engine() { return engine_; }
  MoneyManager& balance() { return *balance_; }

 protected:
  BenchLand() { engine_.log().SetEchoToStderr(false); }

  // The hub, the pool and the balance: the first objects of the scene.
  void BuildHub() {
    Engine::BuildScope scope(engine_);
    GameManager& hub = engine_.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instance_;
    engine_.CreateObject("pools").AddComponent<PoolManager>();
    balance_ = &engine_.CreateObject("money").AddComponent<MoneyManager>();
    balance_->moneyPrefab = &note_;
  }

  // A bare player on land, with nothing to move it.
  Player& AddPlayer(glm::vec3 at) {
    Engine::BuildScope scope(engine_);
    Player& player = engine_.CreateObject("player").AddComponent<Player>();
    player.land = true;
    player.transform().setPosition(at);
    return player;
  }

  static Handle<SaveInstance> AddSaveId(GameObject& object, int saveId) {
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = saveId;
    return Handle<SaveInstance>(id);
  }

  // Makes `object` a money pile of bundles, saved under `saveId`.
  MoneyStack& MakePile(GameObject& object, int saveId) {
    Engine::BuildScope scope(engine_);
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    MoneyStack& pile = object.AddComponent<MoneyStack>();
    pile.prefab = &bundle_;
    pile.saveInstance = id;
    return pile;
  }

  // A payment field with no trigger: a benchmark sets it paying itself.
  PaymentField& AddField(glm::vec3 at, int cost, int saveId) {
    Engine::BuildScope scope(engine_);
    GameObject& object = engine_.CreateObject("field");
    object.transform().setPosition(at);
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    PaymentField& field = object.AddComponent<PaymentField>();
    field.cost = cost;
    field.saveInstance = id;
    field.pivot = Handle<GameObject>(engine_.CreateObject("pivot", &object));
    return field;
  }

  Engine engine_;

 private:
  Prefab bundle_{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab note_{"note", [](GameObject&) {}};
  Prefab instance_{"instance", [](GameObject& root) {
                     root.AddComponent<InterstitialSaves>();
                     root.AddComponent<Instance>();
                   }};
  MoneyManager* balance_ = nullptr;
};

}  // namespace sushi
