#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/movement.h"
#include "actors/player.h"
#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "core/pool_manager.h"
#include "core/product_object.h"
#include "core/save_instance.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "economy/purchaser.h"
#include "logistics/stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "platform/trigger/trigger_volume.h"
#include "restaurant/customer.h"
#include "restaurant/customer_figure.h"
#include "restaurant/customer_manager.h"
#include "restaurant/customer_trigger.h"
#include "restaurant/service.h"

namespace sushi::testing {

// The land scene of the restaurant, on a store that outlives each run: the hub, the game instance
// (kept across scene switches), the object pool, the balance, a 50 by 50 floor, the player at
// (0, 0, -8) with its purchaser, the counters listed in `counters` and the payment fields listed
// in `fields`, and the customer flow with customers built by the game's figure builder. "Water"
// is an empty scene with its hub: a dive goes there and back.
//
// Each counter is a 2 by 1 table (a navigation obstacle) with its seats in a row 1.2 south of it,
// facing north; its stack (save id 100 + the counter's) stands on the table, its money pile (save
// id 200 + the counter's) at the east end of the seat row.
class RestaurantScene : public ::testing::Test {
 protected:
  struct CounterSetup {
    std::string name;
    glm::vec3 position{0.0f};
    int saveId = 1;
    int seats = 2;
    float serviceDuration = 2.0f;
    bool active = true;
  };
  struct FieldSetup {
    std::string name;
    glm::vec3 position{0.0f};
    int cost = 10;
    int saveId = 50;
    // Indices into `counters` of the counters the purchase reveals.
    std::vector<int> reveals;
  };

  static constexpr float kSeatRow = -1.2f;
  static constexpr float kSeatSpacing = 1.0f;
  static constexpr glm::vec3 kStackOnTable{0.0f, 0.8f, 0.0f};
  static constexpr glm::vec3 kPileBeside{1.8f, 0.0f, -1.2f};

  ~RestaurantScene() override { run.reset(); }

  // A new run on the same store: the last one's engine is gone first, with its game instance.
  Engine& Launch() {
    run.reset();
    run = std::make_unique<Engine>();
    run->log().SetEchoToStderr(false);
    run->log().SetListener([this](DebugLog::Kind kind, std::string_view text) {
      if (kind == DebugLog::Kind::Error) errors.emplace_back(text);
    });
    run->events().SetSink(
        [this](std::string_view name, GameEvents::Fields values) {
          events.push_back(std::string(name) + " " + values.dump());
        },
        nullptr);
    run->SetStore(&store);
    run->scenes().Register("Game", [this](Engine& e) { BuildLand(e); });
    run->scenes().Register("Water", [this](Engine& e) { BuildHub(e); });
    run->scenes().Load("Game");
    run->Step();
    return *run;
  }

  // The dive and the return: to "Water" and back, as the game instance switches scenes.
  void DiveAndReturn() {
    Instance::Singleton->Load("Water", 0.0);
    StepFrames(3);
    ASSERT_EQ(run->scenes().activeName(), "Water");
    Instance::Singleton->Load("Game", 0.0);
    StepFrames(3);
    ASSERT_EQ(run->scenes().activeName(), "Game");
  }

  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) run->Step();
  }
  void StepSeconds(double seconds) {
    StepFrames(static_cast<int>(std::llround(seconds / Engine::kFixedStep)));
  }
  double Now() const { return run->clock().time(); }

  void Stick(glm::vec2 value) { run->input().SetStickOverride(true, value); }
  // Walks the player straight to `target` on the ground and stands still there.
  void WalkTo(glm::vec3 target) {
    for (int frame = 0; frame < 900; ++frame) {
      const glm::vec3 to = target - ThePlayer().transform().position();
      const glm::vec2 flat{to.x, to.z};
      if (glm::length(flat) < 0.15f) break;
      Stick(glm::normalize(flat));
      run->Step();
    }
    Stick({0.0f, 0.0f});
    StepFrames(30);
  }

  Player& ThePlayer() const { return *run->FindObjectOfType<Player>(); }
  MoneyManager& Balance() const { return *GameManager::Singleton->money; }
  CustomerManager& Flow() const { return *run->FindObjectOfType<CustomerManager>(); }
  Service& Counter(std::string_view name) const {
    for (const auto& object : run->objects()) {
      if (object->name() != name || object->IsDestroyQueued()) continue;
      if (Service* service = object->GetComponent<Service>()) return *service;
    }
    ADD_FAILURE() << "no counter " << name;
    return *run->FindObjectOfType<Service>();
  }
  Stack& StackOf(std::string_view counter) const { return *Counter(counter).stack; }
  MoneyStack& PileOf(std::string_view counter) const { return *Counter(counter).moneyStack; }
  int Bundles(std::string_view counter) const {
    return static_cast<int>(PileOf(counter).list.size());
  }
  std::vector<Customer*> Customers() const { return run->FindObjectsOfType<Customer>(); }
  // The customer seated at seat `index` of `counter`, or null.
  Customer* SeatedAt(std::string_view counter, int index) const {
    return Counter(counter).places[static_cast<std::size_t>(index)].customer.get();
  }
  glm::vec3 SeatPoint(std::string_view counter, int index) const {
    const Service& service = Counter(counter);
    return service.transform().position() +
           service.places[static_cast<std::size_t>(index)].position;
  }
  InterstitialSaves& Saves() const { return *Instance::Singleton->interstitialSave; }
  // Puts `n` products of `kind` on the counter's stack, as the player would, recorded.
  void Supply(std::string_view counter, const ProductObject& kind, int n = 1) {
    for (int i = 0; i < n; ++i) StackOf(counter).Add(&kind, true);
  }
  // Seats a customer at once at the counter's next free seat and lets it sit down.
  Customer& SeatOne(std::string_view counter) {
    Service& service = Counter(counter);
    Service::Place* place = service.GetPlace();
    EXPECT_NE(place, nullptr) << counter << " has no free seat";
    const std::size_t before = Customers().size();
    Flow().Send(service, place, true);
    StepFrames(1);
    EXPECT_EQ(Customers().size(), before + 1);
    return *place->customer;
  }
  int Count(std::string_view prefix) const {
    int n = 0;
    for (const std::string& line : events) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  MemoryStore store;
  std::vector<CounterSetup> counters;
  std::vector<FieldSetup> fields;
  // Seconds between customers; the serving tests seat their customers themselves.
  float cooldown = 1e9f;
  bool hasCustomerTemplate = true;
  std::vector<std::string> errors;
  std::vector<std::string> events;
  std::unique_ptr<Engine> run;

  CustomerFigure figure;
  std::shared_ptr<const AnimatorController> customerController = MakeCustomerController(figure);
  Prefab customerTemplate{
      "customer", [this](GameObject& root) { BuildCustomer(root, figure, customerController); }};
  // A product model rests at scale 1, as the game's do.
  Prefab nigiriModel{"nigiri model", [](GameObject& root) {
                       GameObject& part = root.engine().CreateObject("rice", &root);
                       part.transform().setLocalScale({0.3f, 0.12f, 0.2f});
                       part.AddComponent<MeshRenderer>();
                     }};
  ProductObject nigiri{"Salmon Nigiri", {"nigiri", Sprite::Shape::Sushi}, &nigiriModel, 4};
  ProductObject water{"Water", {"water", Sprite::Shape::Circle}, &nigiriModel, 0};
  Prefab note{"note", [](GameObject&) {}};
  Prefab bundle{"bundle", [](GameObject& root) { root.AddComponent<Money>(); }};
  Prefab instanceTemplate{"instance", [](GameObject& root) {
                            root.AddComponent<InterstitialSaves>();
                            root.AddComponent<Instance>();
                          }};

 private:
  void BuildHub(Engine& e) {
    GameManager& hub = e.CreateObject("hub").AddComponent<GameManager>();
    hub.instance = &instanceTemplate;
  }

  void BuildLand(Engine& e) {
    BuildHub(e);
    e.CreateObject("pools").AddComponent<PoolManager>();
    MoneyManager& balance = e.CreateObject("money").AddComponent<MoneyManager>();
    balance.moneyPrefab = &note;
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-25, -25, 25, 25}},
                                                                       figure.radius);
    BuildPlayer(e);
    // Before the counters and the fields: its first frame comes before theirs.
    CustomerManager& flow = e.CreateObject("customers").AddComponent<CustomerManager>();
    flow._customer = hasCustomerTemplate ? &customerTemplate : nullptr;
    flow.cooldown = cooldown;
    std::vector<Service*> made;
    for (const CounterSetup& setup : counters) made.push_back(&BuildCounter(e, setup));
    for (const FieldSetup& setup : fields) BuildField(e, setup, made);
  }

  void BuildPlayer(Engine& e) {
    Joystick& joystick = e.CreateObject("stick").AddComponent<Joystick>();
    GameObject& object = e.CreateObject("player");
    object.transform().setPosition({0.0f, 0.0f, -8.0f});
    object.AddComponent<NavAgent>().radius = figure.radius;
    Movement& movement = object.AddComponent<Movement>();
    movement.joystick = Handle<Joystick>(joystick);
    Purchaser& purchaser = object.AddComponent<Purchaser>();
    object.AddComponent<TriggerVolume>(TriggerVolume::Sphere{{0.0f, 0.5f, 0.0f}, 0.2f});
    Player& player = object.AddComponent<Player>();
    player.land = true;
    player.movement = Handle<Movement>(movement);
    player.purchaser = Handle<Purchaser>(purchaser);
    player.agent = Handle<NavAgent>(*object.GetComponent<NavAgent>());
    player.pivot = Handle<GameObject>(e.CreateObject("pivot", &object));
  }

  Service& BuildCounter(Engine& e, const CounterSetup& setup) {
    GameObject& object = e.CreateObject(setup.name);
    object.transform().setPosition(setup.position);
    NavMeshObstacle& table = object.AddComponent<NavMeshObstacle>();
    table.setCenter({0.0f, 0.5f, 0.0f});
    table.setSize({2.0f, 1.0f, 1.0f});
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = setup.saveId;
    Service& service = object.AddComponent<Service>();
    service.saveInstance = Handle<SaveInstance>(id);
    service.serviceDuration = setup.serviceDuration;
    const float first = -0.5f * kSeatSpacing * static_cast<float>(setup.seats - 1);
    for (int i = 0; i < setup.seats; ++i) {
      const float x = first + kSeatSpacing * static_cast<float>(i);
      service.places.push_back({{x, 0.0f, kSeatRow}, {0.0f, 0.0f, 0.0f}, {x, 0.0f, -0.3f}});
    }

    GameObject& stackObject = e.CreateObject(setup.name + " Stack", &object);
    stackObject.transform().setLocalPosition(kStackOnTable);
    GameObject& pivot = e.CreateObject(setup.name + " Stack Pivot", &stackObject);
    Stack& stack = stackObject.AddComponent<Stack>();
    stack.pivot = Handle<GameObject>(pivot);
    SaveInstance& stackId = stackObject.AddComponent<SaveInstance>();
    stackId.id = 100 + setup.saveId;
    stack.saveInstance = Handle<SaveInstance>(stackId);
    service.stack = Handle<Stack>(stack);

    GameObject& pileObject = e.CreateObject(setup.name + " Pile", &object);
    pileObject.transform().setLocalPosition(kPileBeside);
    SaveInstance& pileId = pileObject.AddComponent<SaveInstance>();
    pileId.id = 200 + setup.saveId;
    MoneyStack& pile = pileObject.AddComponent<MoneyStack>();
    pile.prefab = &bundle;
    pile.saveInstance = Handle<SaveInstance>(pileId);
    service.moneyStack = Handle<MoneyStack>(pile);

    object.SetActive(setup.active);
    return service;
  }

  void BuildField(Engine& e, const FieldSetup& setup, const std::vector<Service*>& made) {
    GameObject& object = e.CreateObject(setup.name);
    object.transform().setPosition(setup.position);
    SaveInstance& id = object.AddComponent<SaveInstance>();
    id.id = setup.saveId;
    TriggerVolume& volume = object.AddComponent<TriggerVolume>(TriggerVolume::Box{});
    PaymentField& field = object.AddComponent<PaymentField>();
    field.field = {2.0f, 2.0f};
    field.cost = setup.cost;
    field.saveInstance = Handle<SaveInstance>(id);
    field.box = Handle<TriggerVolume>(volume);
    for (int index : setup.reveals) {
      field.builds.emplace_back(made[static_cast<std::size_t>(index)]->gameObject());
    }
  }
};

}  // namespace sushi::testing
