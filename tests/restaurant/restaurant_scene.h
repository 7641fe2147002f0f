#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/product_object.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/navigation_surface.h"
#include "restaurant/customer.h"
#include "restaurant/customer_figure.h"
#include "restaurant/customer_manager.h"
#include "restaurant/customer_trigger.h"
#include "restaurant/service.h"
#include "support/land_scene_fixture.h"

namespace sushi::testing {

// The land scene of the restaurant: the hub, the object pool, the balance, a 50 by 50 floor, the
// player at (0, 0, -8) with its purchaser, the counters listed in `counters` and the payment
// fields listed in `fields`, and the customer flow with customers built by the game's figure
// builder.
//
// Each counter is the land pieces' counter: a 2 by 1 table (a navigation obstacle) with its seats
// in a row 1.2 south of it, facing north; its stack (save id 100 + the counter's) stands on the
// table, its money pile (save id 200 + the counter's) at the east end of the seat row.
class RestaurantScene : public LandSceneFixture {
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

  // Walks the player straight to `target` on the ground and stands still there.
  void WalkTo(glm::vec3 target) {
    SteerTo(target, 900);
    Stick({0.0f, 0.0f});
    StepFrames(30);
  }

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

  std::vector<CounterSetup> counters;
  std::vector<FieldSetup> fields;
  // Seconds between customers; the serving tests seat their customers themselves.
  float cooldown = 1e9f;
  bool hasCustomerTemplate = true;
  // The game's events as "name fields" lines.
  std::vector<std::string> events;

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

 private:
  void Listen(Engine& e) override {
    e.events().SetSink(
        [this](std::string_view name, GameEvents::Fields values) {
          events.push_back(std::string(name) + " " + values.dump());
        },
        nullptr);
  }

  void BuildLand(Engine& e) override {
    BuildMoneyHub(e, note);
    e.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-25, -25, 25, 25}},
                                                                       figure.radius);
    BuildPlayer(e, {0.0f, 0.0f, -8.0f}, figure.radius);
    // Before the counters and the fields: its first frame comes before theirs.
    CustomerManager& flow = e.CreateObject("customers").AddComponent<CustomerManager>();
    flow._customer = hasCustomerTemplate ? &customerTemplate : nullptr;
    flow.cooldown = cooldown;
    std::vector<Service*> made;
    for (const CounterSetup& setup : counters) made.push_back(&BuildCounter(e, setup));
    for (const FieldSetup& setup : fields) BuildField(e, setup, made);
  }

  Service& BuildCounter(Engine& e, const CounterSetup& setup) {
    CounterPiece piece;
    piece.name = setup.name;
    piece.position = setup.position;
    piece.saveId = setup.saveId;
    piece.stackSaveId = 100 + setup.saveId;
    piece.pileSaveId = 200 + setup.saveId;
    piece.seats = setup.seats;
    piece.serviceDuration = setup.serviceDuration;
    Service& service = AddCounter(e, piece);
    service.gameObject().SetActive(setup.active);
    return service;
  }

  void BuildField(Engine& e, const FieldSetup& setup, const std::vector<Service*>& made) {
    PaymentField& field =
        AddField(e, setup.name, setup.position, setup.cost, setup.saveId, glm::vec2(2.0f));
    for (int index : setup.reveals) {
      field.builds.emplace_back(made[static_cast<std::size_t>(index)]->gameObject());
    }
  }
};

}  // namespace sushi::testing
