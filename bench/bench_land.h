#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "actors/player.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "restaurant/service.h"

// The land pieces and the player the test scenes are built of, shared with them.
#include "../tests/support/land_pieces.h"
#include "../tests/support/test_player.h"

namespace sushi {

// The land scene the logic benchmarks build on: the hub with the game instance, the object pool
// and the balance, and the pieces a benchmark adds to them, as the tests' land scenes build them.
// Each piece wakes when it is built, or, built inside an open build scope, when that scope closes.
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
    balance_ = &pieces_.BuildMoneyHub(engine_, note_);
  }

  // A bare player on land, with nothing to move it.
  Player& AddPlayer(glm::vec3 at) {
    return *testing::BuildTestPlayer(engine_, testing::BareTestPlayer(at, true)).player;
  }

  // Makes `object` a money pile of bundles, saved under `saveId`.
  MoneyStack& MakePile(GameObject& object, int saveId) {
    Engine::BuildScope scope(engine_);
    return pieces_.AddPile(object, saveId);
  }

  // A payment field with no trigger: a benchmark sets it paying itself.
  PaymentField& AddField(glm::vec3 at, int cost, int saveId) {
    Engine::BuildScope scope(engine_);
    PaymentField& field =
        testing::LandPieces::AddField(engine_, "field", at, cost, saveId, std::nullopt);
    field.pivot = Handle<GameObject>(engine_.CreateObject("pivot", &field.gameObject()));
    return field;
  }

  // A counter with its table, seats, stack and money pile.
  Service& AddCounter(const testing::CounterPiece& piece) {
    Engine::BuildScope scope(engine_);
    return pieces_.AddCounter(engine_, piece);
  }

  Engine engine_;

 private:
  testing::LandPieces pieces_;
  Prefab note_{"note", [](GameObject&) {}};
  MoneyManager* balance_ = nullptr;
};

}  // namespace sushi
