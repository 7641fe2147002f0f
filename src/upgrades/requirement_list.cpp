/*
 * Joins the requirements with a logical and, so one unmet entry blocks the level.
 */
#include "upgrades/requirement_list.h"

#include <algorithm>

namespace sushi {

bool RequirementList::done() const {
  return std::all_of(upgrade.begin(), upgrade.end(),
                     [](const Requirement& requirement) { return requirement.done(); });
}

}  // namespace sushi
