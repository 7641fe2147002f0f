/*
 * Paces customers into the scene and keeps a list of the counters they were sent to. Each attempt
 * takes the first usable counter with a free seat, spawns a customer and hands it to the counter
 * through the callback of its walk; `Return` undoes this when the meal is over. Both paths change
 * `servicesIn` and then write it to the store. The first update replays the stored list before any
 * pacing, so restored customers get seats ahead of new ones.
 */
#include "restaurant/customer_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "economy/payment_field.h"
#include "platform/engine.h"
#include "restaurant/customer.h"

namespace sushi {

namespace {

void EmitCounter(Engine& engine, const char* name, const Service* service) {
  GameEvents& events = engine.events();
  if (!events.IsOn()) return;
  events.Emit(name, {{"counter", service != nullptr ? service->gameObject().name() : ""}});
}

}  // namespace

void CustomerManager::Awake() {
  GameManager* hub = GameManager::Singleton.get();
  if (hub != nullptr && !hub->customerManager) hub->customerManager = Handle<CustomerManager>(this);
  SubscribeToFields();
}

void CustomerManager::SubscribeToFields() {
  // Every field of the scene, also those still hidden inside builds of other fields.
  std::vector<PaymentField*> fields;
  for (const auto& object : engine().objects()) {
    if (!object->IsDestroyQueued()) object->GetComponents(fields);
  }
  // Nothing here unsubscribes, so the callback holds a handle: a field that calls after this
  // component is gone finds null.
  Handle<CustomerManager> self(this);
  for (PaymentField* field : fields) {
    field->onBuildsShown.Subscribe([self] {
      if (CustomerManager* flow = self.get()) flow->Apply();
    });
  }
}

void CustomerManager::Start() {
  if (const Instance* instance = Instance::Singleton.get()) save = instance->interstitialSave;
  Apply();
  if (_customer == nullptr) {
    engine().log().LogError(
        fmt::format("Customer flow \"{0}\" has no customer template: no customer comes in",
                    gameObject().name()),
        &gameObject());
  }
}

void CustomerManager::Apply() {
  services.clear();
  for (Service* service : engine().FindObjectsOfType<Service>()) services.emplace_back(service);
}

void CustomerManager::Update() {
  if (!loaded_) {
    loaded_ = true;
    Apply();
    Load();
  }
  const double now = engine().clock().time();
  // `anchor` moves to the current time even when no seat was free. With a cooldown of 1 and an
  // attempt at 5.3, the next comes in the first frame after 6.3, and a long frame causes one
  // attempt, not several.
  if (!(now - anchor > static_cast<double>(cooldown))) return;
  for (const Handle<Service>& each : services) {
    Service* service = each.get();
    if (service == nullptr || !service->gameObject().activeInHierarchy()) continue;
    // A counter still rising out of the floor after its purchase: its seats are not where they
    // will be, and a customer sent there now would walk on forever.
    if (engine().tweens().CountOf(service->gameObject()) > 0) continue;
    if (Service::Place* place = service->GetPlace()) {
      Send(*service, place, false);
      break;
    }
  }
  anchor = now;
}

glm::vec3 CustomerManager::Point() {
  // Drawn over twice the width, then halved: width 10 gives r from -10 to 10 and x from -5 to 5.
  const float r = engine().random().Range(-width, width);
  return {r * 0.5f, 0.0f, offset};
}

void CustomerManager::Send(Service& service, Service::Place* place, bool instant) {
  if (place == nullptr || _customer == nullptr) return;
  const glm::vec3 seat = service.transform().position() + place->position;
  const glm::vec3 spawn = instant ? seat : Point();
  GameObject& object = engine().Instantiate(*_customer, spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Customer* customer = object.GetComponent<Customer>();
  if (customer == nullptr) {
    if (!reportedTemplate_) {
      reportedTemplate_ = true;
      engine().log().LogError(
          fmt::format("Customer flow \"{0}\": its customer template \"{1}\" has no Customer "
                      "component on its root; no customer comes in",
                      gameObject().name(), _customer->name),
          &gameObject());
    }
    engine().Destroy(object);
    return;
  }
  // Reserved at departure, not on arrival; otherwise `GetPlace` could hand the same seat to the
  // next customer during the walk. The failed spawn above returns earlier, so its seat stays free.
  place->taken = true;
  Handle<Service> counter(service);
  Handle<Customer> guest(customer);
  // `place` points into the counter's own seats, so it may be used only once the counter's handle
  // has proved alive.
  customer->Go(seat, [counter, guest, place] {
    Service* at = counter.get();
    Customer* who = guest.get();
    if (at != nullptr && who != nullptr) at->Serve(*who, *place);
  });
  servicesIn.push_back(service.SaveId());
  Record();
  EmitCounter(engine(), "customer.sent", &service);
}

void CustomerManager::Return(Customer& customer) {
  const Service* service = customer.service.get();
  if (service != nullptr) {
    // One entry goes per customer: from {7, 3, 7}, a customer leaving counter 7 leaves {3, 7}.
    const auto found = std::find(servicesIn.begin(), servicesIn.end(), service->SaveId());
    if (found != servicesIn.end()) servicesIn.erase(found);
  }
  Handle<Customer> leaving(customer);
  customer.Go(Point(), [leaving] {
    if (Customer* gone = leaving.get()) gone->engine().Destroy(gone->gameObject());
  });
  Record();
  EmitCounter(engine(), "customer.left", service);
}

void CustomerManager::Load() {
  const InterstitialSaves* store = save.get();
  if (store == nullptr) return;
  // A copy, because each successful `Send` below calls `Record`, which overwrites the stored list
  // during the loop.
  std::vector<std::int32_t> recorded = store->CustomersIn();
  for (const Handle<Service>& each : services) {
    Service* service = each.get();
    if (service == nullptr) continue;
    const int id = service->SaveId();
    // An entry is erased whether or not a seat is found. With {7, 7, 3} and one seat at counter 7,
    // the first 7 is seated and the second gets a null place, for which `Send` does nothing.
    for (auto found = std::find(recorded.begin(), recorded.end(), id); found != recorded.end();
         found = std::find(recorded.begin(), recorded.end(), id)) {
      recorded.erase(found);
      Send(*service, service->GetPlace(), true);
    }
  }
  // What is left had no counter or no seat; the store now lists exactly the customers seated.
  Record();
}

void CustomerManager::Record() {
  if (InterstitialSaves* store = save.get()) store->SetCustomers(servicesIn);
}

}  // namespace sushi
