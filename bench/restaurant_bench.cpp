// The restaurant against the frame budget:
// - LandFrameAtFullBuild: one logic frame of the land scene late in a game, with everything the
//   restaurant adds at once: four counters (navigation obstacles) with every one of their twelve
//   seats taken by a customer waiting at an empty stack (a routine test each frame), ten more
//   customers walking between the spawn line and the far side of the room around the counters,
//   a pile of 60 bundles beside each counter, the customer flow trying for a seat once a second,
//   and the player standing on a payment field that pays every frame. Budget: 100 us on one core.
// - MealServedAndPaid: the same scene, two frames: one in which a seated customer is served (food
//   made, stack changed) and one in which its meal is paid (bundles promised onto the pile) and
//   it leaves: the restaurant's busiest pair of frames.
// - ShippedLandFrameAtFullBuild: the same frame on the shipped level itself, every payment field
//   bought through the save: its counters with every seat taken by a customer waiting at an empty
//   stack, ten more customers walking between the spawn line and the counters' seats along the
//   level's own floor and tables, 60 bundles on every pile, and the player standing on a field
//   that pays every frame (one field of the bench's own, added to the layout: every shipped field
//   is bought). Budget: 100 us on one core.

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/player.h"
#include "bench_land.h"
#include "content/kinds/economy.h"
#include "content/level_data.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene_registry.h"
#include "core/product_object.h"
#include "economy/money.h"
#include "economy/money_manager.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "logistics/stack.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/nav/navigation_surface.h"
#include "platform/scenes.h"
#include "platform/store/memory_store.h"
#include "restaurant/customer.h"
#include "restaurant/customer_figure.h"
#include "restaurant/customer_manager.h"
#include "restaurant/service.h"
#include "shipped_level.h"
#include "tutorial/money_goal.h"

namespace sushi {
namespace {

constexpr int kCounters = 4;
constexpr int kSeats = 3;
constexpr int kWalkers = 10;
constexpr int kBundles = 60;

class RestaurantScene : public BenchLand {
 public:
  RestaurantScene() {
    Engine::BuildScope scope(engine_);
    BuildHub();
    balance().cheats = true;  // the balance never runs dry
    engine_.CreateObject("floor").AddComponent<NavigationSurface>().SetFloor({{-25, -25, 25, 25}},
                                                                             figure_.radius);
    AddPlayer({0.0f, 0.0f, -12.0f});
    for (int i = 0; i < kCounters; ++i) AddCounter(i);
    field_ = &AddField({0.0f, 0.0f, -12.0f}, INT_MAX / 2, 50);
    flow_ = &engine_.CreateObject("customers").AddComponent<CustomerManager>();
    flow_->_customer = &customer_;
  }

  CustomerManager& flow() { return *flow_; }
  PaymentField& field() { return *field_; }
  std::vector<Service*>& counters() { return counters_; }
  const ProductObject& nigiri() const { return nigiri_; }

  // Seats a customer on every seat, fills the piles and sets the walkers going.
  void FillUp() {
    for (Service* counter : counters_) {
      while (Service::Place* place = counter->GetPlace()) flow_->Send(*counter, place, true);
      counter->moneyStack->space = 0.0f;
      counter->moneyStack->Add(kBundles, std::nullopt, true);
    }
    for (int i = 0; i < kWalkers; ++i) Walk(i);
    for (int i = 0; i < kBundles + 10; ++i) engine_.Step();
  }

  // Takes away the customers leaving `counter` and the bundles on its pile.
  void ClearAfterMeal(Service& counter) {
    for (Customer* customer : engine_.FindObjectsOfType<Customer>()) {
      if (customer->move && customer->service.Is(&counter)) engine_.Destroy(customer->gameObject());
    }
    MoneyStack& pile = *counter.moneyStack;
    while (pile.list.size() > static_cast<std::size_t>(kBundles)) {
      Money& bundle = *pile.list.back();
      pile.Remove(bundle);
      bundle.gameObject().SetActive(false);
    }
  }

  int Walking() const {
    int n = 0;
    for (const Customer* customer : engine_.FindObjectsOfType<Customer>()) n += customer->move;
    return n;
  }

 private:
  void AddCounter(int index) {
    testing::CounterPiece piece;
    piece.position = {-9.0f + 6.0f * static_cast<float>(index), 0.0f, 0.0f};
    piece.saveId = index + 1;
    piece.stackSaveId = 100 + index;
    piece.pileSaveId = 200 + index;
    piece.seats = kSeats;
    piece.serviceDuration = 3.0f;
    piece.tableWidth = 3.0f;
    piece.pileAt = {2.2f, 0.0f, -1.2f};
    counters_.push_back(&BenchLand::AddCounter(piece));
  }

  // Walker `i` goes back and forth between the spawn line and the far wall, round the counters.
  void Walk(int i) {
    const float x = -9.0f + 2.0f * static_cast<float>(i);
    GameObject& object =
        engine_.Instantiate(customer_, {x, 0.0f, 20.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Handle<Customer> walker(object.GetComponent<Customer>());
    GoBetween(walker, {x, 0.0f, 20.0f}, {-x, 0.0f, -20.0f});
  }
  static void GoBetween(Handle<Customer> walker, glm::vec3 from, glm::vec3 to) {
    if (Customer* customer = walker.get()) {
      customer->Go(to, [walker, from, to] { GoBetween(walker, to, from); });
    }
  }

  CustomerFigure figure_;
  std::shared_ptr<const AnimatorController> controller_ = MakeCustomerController(figure_);
  Prefab customer_{"customer",
                   [this](GameObject& root) { BuildCustomer(root, figure_, controller_); }};
  Prefab nigiriModel_{"nigiri", [](GameObject& root) {
                        GameObject& part = root.engine().CreateObject("rice", &root);
                        part.transform().setLocalScale({0.3f, 0.12f, 0.2f});
                        part.AddComponent<MeshRenderer>();
                      }};
  ProductObject nigiri_{"Nigiri", {}, &nigiriModel_, 4};
  PaymentField* field_ = nullptr;
  CustomerManager* flow_ = nullptr;
  std::vector<Service*> counters_;
};

void LandFrameAtFullBuild(benchmark::State& state) {
  RestaurantScene scene;
  scene.engine().Step();
  scene.FillUp();
  scene.field().setPayState(true);
  for (int i = 0; i < 6 * 60 + 10; ++i) scene.engine().Step();
  for (auto _ : state) scene.engine().Step();
  state.counters["walking"] = scene.Walking();
  state.counters["paying"] = scene.field().payState() ? 1 : 0;
  int bundles = 0;
  for (Service* counter : scene.counters()) bundles += counter->moneyStack->StoredCount();
  state.counters["bundles"] = bundles;
}
// Fixed, so that the paid sum stays far below the price however fast the machine.
BENCHMARK(LandFrameAtFullBuild)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void MealServedAndPaid(benchmark::State& state) {
  RestaurantScene scene;
  scene.engine().Step();
  scene.FillUp();
  Service& counter = *scene.counters()[0];
  counter.serviceDuration = 0.0f;
  for (auto _ : state) {
    // Served on this frame, paid and replaced on the next.
    counter.stack->Add(&scene.nigiri(), true);
    scene.engine().Step();
    scene.engine().Step();
    state.PauseTiming();
    // The served customer is gone at once and its bundles are picked up, so that neither the
    // walkers nor the pile grow from one iteration to the next.
    for (int i = 0; i < 3; ++i) scene.engine().Step();
    scene.ClearAfterMeal(counter);
    while (Service::Place* place = counter.GetPlace()) scene.flow().Send(counter, place, true);
    scene.engine().Step();
    state.ResumeTiming();
  }
}
BENCHMARK(MealServedAndPaid)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The shipped level, with the balance that never runs dry and a field of the bench's own in an
// empty corner of the restaurant, too dear ever to be bought.
constexpr const char* kBenchField = "Bench Field";
constexpr glm::vec3 kBenchFieldAt{-1.5f, 0.0f, -6.2f};

bool LoadShippedLevel(LevelData& level, std::string& error) {
  const std::filesystem::path shipped = ShippedLevelPath();
  std::ifstream file(shipped);
  std::stringstream text;
  text << file.rdbuf();
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = "cannot read " + shipped.string();
    return false;
  }
  json["money"]["cheats"] = true;
  json["layout"].push_back({{"kind", "paymentField"},
                            {"name", kBenchField},
                            {"position", {kBenchFieldAt.x, kBenchFieldAt.y, kBenchFieldAt.z}},
                            {"size", {1.8, 1.5}},
                            {"cost", INT_MAX / 2},
                            {"saveId", 999}});
  return ParseLevelData(json.dump(), shipped.string(), level, error);
}

GameObject* FindRoot(Engine& engine, const std::string& name) {
  for (const auto& object : engine.objects()) {
    if (object->name() == name && object->transform().parent() == nullptr) return object.get();
  }
  return nullptr;
}

// Walker `i` goes back and forth between a point of the spawn line and a seat of a counter.
void WalkToASeat(Engine& engine, const LevelData& level, const std::vector<Service*>& counters,
                 int i) {
  const CustomerSettings& flow = level.customers;
  const float share = static_cast<float>(i) / static_cast<float>(kWalkers - 1);
  const glm::vec3 line{flow.width * (share - 0.5f), 0.0f, flow.offset};
  const Service& counter = *counters[static_cast<std::size_t>(i) % counters.size()];
  const std::size_t seat = static_cast<std::size_t>(i) % counter.places.size();
  // Up to the seated customer and back: the walk in and out every customer of the flow makes.
  const glm::vec3 near = counter.transform().position() + counter.places[seat].position;
  GameObject& object = engine.Instantiate(*flow.prefab, line, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Handle<Customer> walker(object.GetComponent<Customer>());
  struct Between {
    static void Go(Handle<Customer> who, glm::vec3 from, glm::vec3 to) {
      if (Customer* customer = who.get()) {
        customer->Go(to, [who, from, to] { Go(who, to, from); });
      }
    }
  };
  Between::Go(walker, line, near);
}

void ShippedLandFrameAtFullBuild(benchmark::State& state) {
  LevelData level;
  std::string error;
  if (!LoadShippedLevel(level, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameContent content(level);
  MemoryStore store;
  for (const LayoutEntry* field : level.layout.InScene("land", "paymentField")) {
    if (field->name != kBenchField) {
      store.SetInt(PaymentField::PurchaseKey(field->Values<PaymentFieldValues>().saveId), 1);
    }
  }
  for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
    store.SetInt(MoneyGoal::GoalKey(step), 1);
  }
  store.SetFloat(Player::kPositionX, kBenchFieldAt.x);
  store.SetFloat(Player::kPositionY, 0.0f);
  store.SetFloat(Player::kPositionZ, kBenchFieldAt.z);
  Engine engine;
  engine.log().SetEchoToStderr(false);
  engine.SetStore(&store);
  RegisterScenes(engine, content);
  engine.scenes().Load("Game");
  for (int i = 0; i < 90; ++i) engine.Step();  // past the fade-in

  CustomerManager& flow = *engine.FindObjectOfType<CustomerManager>();
  std::vector<Service*> counters = engine.FindObjectsOfType<Service>();
  for (Service* counter : counters) {
    while (Service::Place* place = counter->GetPlace()) flow.Send(*counter, place, true);
  }
  for (MoneyStack* pile : engine.FindObjectsOfType<MoneyStack>()) {
    pile->space = 0.0f;
    pile->Add(kBundles, std::nullopt, true);
  }
  for (int i = 0; i < kWalkers; ++i) WalkToASeat(engine, level, counters, i);
  PaymentField& field = *FindRoot(engine, kBenchField)->GetComponent<PaymentField>();
  for (int i = 0; i < 10; ++i) engine.Step();
  field.setPayState(true);
  for (int i = 0; i < 6 * 60 + 10; ++i) engine.Step();
  for (auto _ : state) engine.Step();

  int seated = 0;
  int seats = 0;
  for (const Service* counter : counters) {
    for (const Service::Place& place : counter->places) {
      seated += place.customer ? 1 : 0;
      ++seats;
    }
  }
  int walking = 0;
  for (const Customer* customer : engine.FindObjectsOfType<Customer>()) walking += customer->move;
  int bundles = 0;
  for (const MoneyStack* pile : engine.FindObjectsOfType<MoneyStack>()) {
    bundles += static_cast<int>(pile->list.size());
  }
  state.counters["counters"] = static_cast<double>(counters.size());
  state.counters["seated"] = seated;
  state.counters["seats"] = seats;
  state.counters["walking"] = walking;
  state.counters["bundles"] = bundles;
  state.counters["paying"] = field.payState() ? 1 : 0;
}
BENCHMARK(ShippedLandFrameAtFullBuild)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace sushi
