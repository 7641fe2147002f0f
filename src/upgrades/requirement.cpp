/*
 * Reads the other card's copied level; reaching `level` exactly is enough.
 */
#include "upgrades/requirement.h"

#include "upgrades/card.h"

namespace sushi {

bool Requirement::done() const {
  const Card* other = card.get();
  return other != nullptr && other->level() >= level;
}

}  // namespace sushi
