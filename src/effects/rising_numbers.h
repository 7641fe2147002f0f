#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "effects/effect_settings.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Camera;
class GameObject;
class UiGroup;
class UiRect;
class UiText;

// The numbers that rise where money changes hands: "+N" in the earning colour where money comes
// in, "−N" in the paying colour where it goes out, each on a small dark box, rising and fading.
// A number stands over a world point (as the main camera shows it) or over a point of the screen
// (a card of the upgrades panel). Money that changes hands at the same place while its number is
// young joins that number, so a stream of payments reads as a count rather than a smear. The
// component sits on a screen canvas and makes its pool of `pool` numbers when it wakes; showing
// allocates nothing, and with every number showing one more takes the oldest.
class RisingNumbers : public Component {
 public:
  // The sign the game writes before money paid: a true minus, as wide as the plus.
  static constexpr const char* kMinus = "\xE2\x88\x92";

  // Designer values, read before the component wakes.
  EffectSettings::Numbers settings;

  // Shows `amount` (positive: earned) rising from the world point `at`. 0 shows nothing.
  void ShowAt(glm::vec3 at, int amount);
  // The same from the point `at` of the screen, in the canvas's pixels.
  void ShowOnScreen(glm::vec2 at, int amount);

  // "+N" or "−N"; WriteText writes it over `text`, in the room `text` has.
  static std::string TextOf(int amount);
  static void WriteText(int amount, std::string& text);

  // The numbers showing now, and the label of the one shown or joined last (empty when none);
  // for tests.
  int Showing() const { return showing_; }
  const UiText* LastLabel() const;

  void Awake() override;
  // Late, so that a number stands where the camera ended the frame.
  void LateUpdate() override;

 private:
  struct Number {
    Handle<GameObject> root;
    Handle<UiRect> rect;
    Handle<UiGroup> group;
    Handle<UiText> label;
    glm::vec3 at{0.0f};
    bool isOnScreen = false;
    int amount = 0;
    double startedAt = 0.0;
    bool isShowing = false;
  };

  void Show(glm::vec3 at, bool isOnScreen, int amount);
  bool Joins(const Number& number, glm::vec3 at, bool isOnScreen, int amount, double now) const;
  void Write(Number& number);
  void Place(Number& number, float t);
  void Park(Number& number);

  std::vector<Number> numbers_;
  std::size_t next_ = 0;
  // The number shown or joined last, or none.
  std::size_t last_ = 0;
  bool hasLast_ = false;
  int showing_ = 0;
  Handle<Camera> cam_;
};

}  // namespace sushi
