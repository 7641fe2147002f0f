#include "app/bot/bot_idle_watch.h"

#include <algorithm>

namespace sushi {

void BotIdleWatch::Look(const BotView& view, double step) {
  for (const BotView::Station& drop : view.drops) Count(drop.name, IsIdle(drop), step);
  for (const BotView::Kitchen& table : view.kitchens) Count(table.name, IsIdle(table), step);
  for (const BotView::Counter& counter : view.counters) {
    Count(counter.stack.name, IsIdle(counter), step);
  }
}

void BotIdleWatch::Count(const std::string& name, bool idle, double step) {
  // A station seen for the first time was built since the last look: its count starts now.
  const bool isNew = idleFor_.find(name) == idleFor_.end();
  double& idleFor = idleFor_[name];
  idleFor = idle && !isNew ? idleFor + step : 0.0;
  double& longest = longest_[name];
  longest = std::max(longest, idleFor);
}

}  // namespace sushi
