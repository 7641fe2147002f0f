/*
 * Lets a money bundle be collected by walking near it: Start remembers the player, Update measures
 * the distance every frame, and PickUp moves the value to the balance, takes the bundle off its
 * pile and switches it off.
 */
#include "economy/money.h"

#include "actors/player.h"
#include "core/game_manager.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "platform/engine.h"

namespace sushi {

namespace {

constexpr float kPickupSeconds = 0.35f;
constexpr glm::vec3 kPickupAbovePlayer{0.0f, 1.0f, 0.0f};

}  // namespace

void Money::Start() {
  // Without a hub or a player the handle stays empty, and Update then does nothing.
  const GameManager* hub = GameManager::Singleton.get();
  if (hub == nullptr) return;
  if (Player* figure = hub->player.get()) player = Handle<GameObject>(figure->gameObject());
}

void Money::Update() {
  GameObject* by = player.get();
  if (by == nullptr) return;
  const glm::vec3 here = transform().position();
  const glm::vec3 there = by->transform().position();
  // The bundle counts as lying at height 0; the player's own height counts.
  const float dx = here.x - there.x;
  const float dz = here.z - there.z;
  const float squared = dx * dx + there.y * there.y + dz * dz;
  // The limit is compared with the squared distance, so a value of 4 means a reach of 2 units.
  if (squared < radius) PickUp(*by);
}

void Money::PickUp(GameObject& by) {
  const GameManager* hub = GameManager::Singleton.get();
  MoneyManager* balance = hub != nullptr ? hub->money.get() : nullptr;
  // Without a balance to add to, the bundle stays where it is.
  if (balance == nullptr) return;
  balance->Transfer(nullptr, transform().position(), by.transform().position() + kPickupAbovePlayer,
                    &by, kPickupSeconds, balance->stackCash);
  balance->onMoneyAt.Invoke(balance->stackCash, transform().position());
  MoneyStack* pile = stack.get();
  if (pile != nullptr) pile->Remove(*this);
  engine().audio().Play("money");
  if (engine().events().IsOn()) {
    engine().events().Emit("money.pickup",
                           {{"pile", pile != nullptr ? pile->gameObject().name() : ""}});
  }
  // Done last, after the transfer, the listeners and the pile have used the bundle.
  gameObject().SetActive(false);
}

}  // namespace sushi
