#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/callback_list.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/prefab.h"

namespace sushi {

class GameObject;
class SaveInstance;
class TriggerVolume;
class UiGroup;
class UiImage;
class UiRect;
class UiText;

// A payment field's designer values, read by the level's "paymentField" kind.
struct PaymentFieldSettings {
  // The pacing of a stream of payments: each curve runs from its x at the stream's start to its y
  // `lifespan` seconds later, and keeps going past that.
  struct PaymentProcess {
    float lifespan = 3.0f;
    // Amplitude of the pivot's pulse.
    float radius = 0.025f;
    // Notes land within this distance of the field's position, in x and in z.
    float moneyPointRadius = 0.0f;
    // Money per payment.
    glm::vec2 _amount{2.0f, 15.0f};
    // Seconds between payments.
    glm::vec2 _rate{0.2f, 0.1f};
    // Frequency factor of the pulse.
    glm::vec2 _scaleSpeed{5.0f, 15.0f};

    float life(double streamStart, double now) const;
    float calcucate(glm::vec2 a, double streamStart, double now) const;
    float rate(double streamStart, double now) const { return calcucate(_rate, streamStart, now); }
    int amount(double streamStart, double now) const;
    float scaleSpeed(double streamStart, double now) const {
      return calcucate(_scaleSpeed, streamStart, now);
    }
    // The pivot's scale: a wave whose frequency rises as the stream goes on.
    float calculateScale(double streamStart, double now) const;
  };

  // Size in world units: x along the local x axis, y along the local z axis.
  glm::vec2 field{1.0f, 1.0f};
  // The price; 0: bought as soon as it is available.
  int cost = 150;
  PaymentProcess process;
};

// A patch of floor with a price on it. While the player stands still on it (the purchaser turns
// `payState` on), money drains from the balance into it in a quickening stream; once the price is
// paid, its builds rise out of the floor, the field shrinks away and the purchase is stored for
// good. A field with tree parents stays hidden until all of them are bought. Partial payments are
// stored too, so nothing paid is lost across a restart.
class PaymentField : public Component, public PaymentFieldSettings {
 public:
  // Persistent keys, with the save id.
  static std::string PurchaseKey(int id);
  static std::string PaymentKey(int id);

  // The designer's wiring; the values are in PaymentFieldSettings.
  // Switched on by the purchase, with a rise out of the floor.
  std::vector<Handle<GameObject>> builds;
  // Shown only until the purchase.
  std::vector<Handle<GameObject>> preObjects;
  // The field is available once every one of these is purchased.
  std::vector<Handle<PaymentField>> treeParents;
  // The price display (alpha 0 hides it), the pulsing part, the trigger volume the purchaser finds,
  // the world canvas sized to the field, the amount owed and the paid share.
  Handle<UiGroup> group;
  Handle<GameObject> pivot;
  Handle<TriggerVolume> box;
  Handle<UiRect> canvas;
  Handle<UiText> costText;
  Handle<UiImage> fillImage;
  Handle<SaveInstance> saveInstance;
  // A fish template that may swim once the field is purchased (optional).
  const Prefab* fish = nullptr;

  // Told `auto` when the field is purchased (true: a stored purchase restored): the tutorial
  // trigger on the field's object listens here.
  CallbackList<bool> onPurchase;
  // Told once the builds are shown: the customer flow collects the counters again here.
  CallbackList<> onBuildsShown;

  // Available: every tree parent purchased and not purchased itself.
  bool state() const { return _st; }
  bool purchased() const { return _pr; }
  // Money is flowing in now.
  bool payState() const { return _ps; }
  // Ignored unless the field is available; a new stream starts at the slowest pace.
  void setPayState(bool value);
  int paidCash() const { return _pc; }

  // Takes one payment from the balance; 0 stops a running stream.
  void Pay(int amount);
  // Completes the purchase; `auto` when it only restores a stored one.
  void Purchase(bool isAuto);
  // Sizes the trigger volume and the canvas from `field`.
  void UpdateField();

  int SaveId() const;

  void Start() override;
  void Update() override;

 private:
  void setState(bool value);
  void setPurchased(bool value);
  void setPaidCash(int value);
  Routine Availability();
  void RaiseBuilds();
  void SetDisplayAlpha(float value);
  // Where a paid note lands: the part of the patch between its centre and the camera, which the
  // payer standing on the centre does not hide.
  glm::vec3 NoteLanding() const;
  double Now() const;

  bool _st = false;
  bool _pr = false;
  // Game clock times: the start of the current stream, and the last payment.
  double anchor = 0.0;
  double payTime = 0.0;
  bool _ps = false;
  int _pc = 0;
};

}  // namespace sushi
