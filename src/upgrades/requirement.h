#pragma once

#include "platform/handle.h"

namespace sushi {

class Card;

// One condition of a card's level: another card must have shown at least `level` at its last
// refresh.
struct Requirement {
  Handle<Card> card;
  int level = 0;

  // A card that is gone never meets it.
  bool done() const;
};

}  // namespace sushi
