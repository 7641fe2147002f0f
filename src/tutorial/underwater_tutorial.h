#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class GameObject;
class Joystick;

// The one-time hint of the first dive: the box appears 1 s into the underwater scene and the
// store remembers it under "underwater_tutorial", so later dives keep it hidden. What the box says
// is the box's own; a tap on it closes it, and so does the first touch of the stick after it shows
// (a person's first drag to swim), so that it never stays up for the whole dive.
class UnderwaterTutorial : public Component {
 public:
  static constexpr const char* kShownKey = "underwater_tutorial";

  // Designer value: shown with local scale 1, hidden with 0.
  Handle<GameObject> tutorialBox;
  // Optional: the stick whose first use after the box shows puts it away.
  Handle<Joystick> stick;

  void Awake() override;
  void Start() override;

 private:
  Routine ShowLater();
  bool IsStickInUse() const;
};

}  // namespace sushi
