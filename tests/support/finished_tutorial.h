#pragma once

#include "content/level_data.h"
#include "platform/store/store.h"
#include "tutorial/money_goal.h"

namespace sushi::testing {

// A save past the tutorial: the goal key of every step of `level` stored, so that no step shows
// and the camera stays on the player. For tests of the shipped game that are not about the
// tutorial.
inline void StoreTheTutorialFinished(Store& store, const LevelData& level) {
  for (int step = 0; step < static_cast<int>(level.tutorial.steps.size()); ++step) {
    store.SetInt(MoneyGoal::GoalKey(step), 1);
  }
}

}  // namespace sushi::testing
