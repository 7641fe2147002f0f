#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace sushi {

class Fish;
class Fisher;
class GameObject;

// One of the fisher's arms: aimed at a fish, it reaches out, its tip jumps onto the fish and
// grabs it, flies back up with it, and then the fish joins the hold and the player bounces.
//
// One catch, from `Catch`: 0.2 s body stretched; 0.5 s grab (a replacement fish is spawned, the
// body starts shrinking, the tip flies up); 0.8 s idle again, the fish joins the hold.
class Tentacle : public Component {
 public:
  // Designer values, inside the template.
  // The root, aimed at each fish; invisible (scale 0) until the first catch.
  Handle<GameObject> director;
  // The body, which stretches out (scale 1) and shrinks back (scale 0).
  Handle<GameObject> scaler;
  // Where a grabbed fish hangs; it travels with the tip.
  Handle<GameObject> point;
  // The end that jumps onto the fish and flies back.
  Handle<GameObject> tip;

  // Set by the fisher when it creates the tentacle.
  Handle<Fisher> fisher;

  // The fish being caught; none while idle.
  Fish* current() const { return _cr.get(); }

  // Starts catching `fish`; it can no longer wander or be chosen by another tentacle.
  void Catch(Fish& fish);

  void Awake() override;

 private:
  void Aim(const Fish& fish);
  void Grab();
  void Deliver();

  Handle<Fish> _cr;
};

}  // namespace sushi
