#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"
#include "restaurant/service.h"

namespace sushi {

class Customer;
class InterstitialSaves;

// The customer flow's designer values, which the level's "customers" reads into.
struct CustomerFlowSettings {
  // The spawn line: along world x from -width/2 to width/2, at height 0 and world z `offset`.
  float offset = 20.0f;
  float width = 10.0f;
  // Seconds between two attempts to send a customer.
  float cooldown = 1.0f;
};

// The customer flow of the land scene: once per `cooldown` it sends one customer from the spawn
// line to the first counter with a free seat, and walks served customers back to the line, where
// they are gone. It records which counters have customers in the interstitial store, so that the
// customers at the counters when the player dives are seated again when the land scene returns.
// It hands itself to the scene's hub, and collects the counters again whenever a payment field's
// builds are shown.
class CustomerManager : public Component, public CustomerFlowSettings {
 public:
  // One entry per customer sent and not yet leaving: its counter's save id, in sending order.
  // Mirrored into the interstitial store after every change.
  std::vector<std::int32_t> servicesIn;
  // The customer template (a Customer on its root).
  const Prefab* _customer = nullptr;

  // The counters that take part, as collected by `Apply`.
  std::vector<Handle<Service>> services;
  // Game clock time of the last attempt.
  double anchor = 0.0;
  // From the game instance on the first frame.
  Handle<InterstitialSaves> save;

  // Collects every active counter of the scene.
  void Apply();
  // Walks a served customer back to the spawn line, where it is destroyed.
  void Return(Customer& customer);
  // Sends a customer to `place` of `service` (nothing without a place): from the spawn line, or
  // with `instant` straight onto the seat.
  void Send(Service& service, Service::Place* place, bool instant);
  // A random point of the spawn line.
  glm::vec3 Point();
  // Seats the customers recorded in the interstitial store again.
  void Load();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Record();
  void SubscribeToFields();

  // Seated customers are restored on the first update, once every first-frame call has run: a
  // counter revealed by a restored purchase is switched on in its field's first frame.
  bool loaded_ = false;
  bool reportedTemplate_ = false;
};

}  // namespace sushi
