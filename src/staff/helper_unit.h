#pragma once

#include "actors/unit.h"

namespace sushi {

// The actor side of a helper: what its carrier asks of an actor (its capacity, its carrying pose,
// its bounce). A helper never dives and nobody steers it.
class HelperUnit : public Unit {
 public:
  void Dive() override {}
};

}  // namespace sushi
