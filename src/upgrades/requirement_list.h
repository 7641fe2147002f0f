#pragma once

#include <vector>

#include "upgrades/requirement.h"

namespace sushi {

// Everything the other cards must have reached before one level of a card can be raised.
struct RequirementList {
  std::vector<Requirement> upgrade;

  // Every requirement is done; an empty list is done.
  bool done() const;
};

}  // namespace sushi
