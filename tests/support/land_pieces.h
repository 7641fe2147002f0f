#pragma once

// The pieces that the hand-built land scenes of the tests and the benchmarks share. It includes
// only headers of src/: the benchmarks build on it too.

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/trigger/trigger_volume.h"
#include "restaurant/service.h"

namespace sushi::testing {

// A counter of the restaurant: a table (a navigation obstacle one deep and high) with its seats in
// a row 1.2 south of it, one apart, facing north; its stack on the table, its money pile beside
// the seat row. Each of the three is saved under an id of its own.
struct CounterPiece {
  std::string name = "counter";
  glm::vec3 position{0.0f};
  int saveId = 1;
  int stackSaveId = 101;
  int pileSaveId = 201;
  int seats = 2;
  float serviceDuration = 2.0f;
  float tableWidth = 2.0f;
  glm::vec3 pileAt{1.8f, 0.0f, -1.2f};
};

// The hub with the game instance it makes, the first objects of the money side, save ids, money
// piles of bundles, payment fields and counters. The templates live here, so the pieces live no
// longer than it does.
class LandPieces {
 public:
  LandPieces() = default;
  LandPieces(const LandPieces&) = delete;
  LandPieces& operator=(const LandPieces&) = delete;

  // The hub, whose game instance (with its interstitial store) comes from `instanceTemplate` and
  // is kept across scene switches.
  GameManager& BuildHub(Engine& e) {
    GameManager& hub = e.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instanceTemplate;
    return hub;
  }

  // The hub, the object pool and the balance, whose flights are `note`s: the first objects of a
  // scene of the money side.
  MoneyManager& BuildMoneyHub(Engine& e, const Prefab& note) {
    BuildHub(e);
    e.CreateObject("pools").AddComponent<PoolManager>();
    MoneyManager& balance = e.CreateObject("money").AddComponent<MoneyManager>();
    balance.moneyPrefab = &note;
    return balance;
  }

  static Handle<SaveInstance> AddSaveId(GameObject& object, int id) {
    SaveInstance& save = object.AddComponent<SaveInstance>();
    save.id = id;
    return Handle<SaveInstance>(save);
  }

  // Makes `object` a money pile of `bundle`s, saved under `saveId`.
  MoneyStack& AddPile(GameObject& object, int saveId) {
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    MoneyStack& pile = object.AddComponent<MoneyStack>();
    pile.prefab = &bundle;
    pile.saveInstance = id;
    return pile;
  }

  // A payment field of `cost`, saved under `saveId`, with its trigger box of `box` (the field's
  // size) when given; with none, nothing walks into it and its stream is the caller's to start.
  // What it reveals is the caller's.
  static PaymentField& AddField(Engine& e, const std::string& name, glm::vec3 position, int cost,
                                int saveId, std::optional<glm::vec2> box) {
    GameObject& object = e.CreateObject(name);
    object.transform().setPosition(position);
    const Handle<SaveInstance> id = AddSaveId(object, saveId);
    TriggerVolume* volume =
        box ? &object.AddComponent<TriggerVolume>(TriggerVolume::Box{}) : nullptr;
    PaymentField& field = object.AddComponent<PaymentField>();
    field.cost = cost;
    field.saveInstance = id;
    if (volume != nullptr) {
      field.field = *box;
      field.box = Handle<TriggerVolume>(*volume);
    }
    return field;
  }

  // The counter of `piece`: its service, with the stack and the money pile as children.
  Service& AddCounter(Engine& e, const CounterPiece& piece) {
    GameObject& object = e.CreateObject(piece.name);
    object.transform().setPosition(piece.position);
    NavMeshObstacle& table = object.AddComponent<NavMeshObstacle>();
    table.setCenter({0.0f, 0.5f, 0.0f});
    table.setSize({piece.tableWidth, 1.0f, 1.0f});
    const Handle<SaveInstance> id = AddSaveId(object, piece.saveId);
    Service& service = object.AddComponent<Service>();
    service.saveInstance = id;
    service.serviceDuration = piece.serviceDuration;
    const float first = -0.5f * kSeatSpacing * static_cast<float>(piece.seats - 1);
    for (int i = 0; i < piece.seats; ++i) {
      const float x = first + kSeatSpacing * static_cast<float>(i);
      service.places.push_back({{x, 0.0f, kSeatRow}, {0.0f, 0.0f, 0.0f}, {x, 0.0f, -0.3f}});
    }

    GameObject& stackObject = e.CreateObject(piece.name + " Stack", &object);
    stackObject.transform().setLocalPosition(kStackOnTable);
    GameObject& pivot = e.CreateObject(piece.name + " Stack Pivot", &stackObject);
    Stack& stack = stackObject.AddComponent<Stack>();
    stack.pivot = Handle<GameObject>(pivot);
    stack.saveInstance = AddSaveId(stackObject, piece.stackSaveId);
    service.stack = Handle<Stack>(stack);

    GameObject& pileObject = e.CreateObject(piece.name + " Pile", &object);
    pileObject.transform().setLocalPosition(piece.pileAt);
    service.moneyStack = Handle<MoneyStack>(AddPile(pileObject, piece.pileSaveId));
    return service;
  }

  static constexpr float kSeatRow = -1.2f;
  static constexpr float kSeatSpacing = 1.0f;
  static constexpr glm::vec3 kStackOnTable{0.0f, 0.8f, 0.0f};

  Prefab bundle{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab instanceTemplate{"instance", [](GameObject& root) {
                            root.AddComponent<InterstitialSaves>();
                            root.AddComponent<Instance>();
                          }};
};

}  // namespace sushi::testing
