#pragma once

#include <map>
#include <string>

#include "app/bot/bot_view.h"

namespace sushi {

// How long each built station has stood idle, in land time (the land stands still during a
// dive, so a dive stops the count, which goes on from the return). The count of a station starts
// when the bot first sees it built. Idle means nothing happens there that earns:
// - a fish stack: empty, its table has nothing to cut;
// - a sushi table: nothing to cut, or no room on its output for what it cuts;
// - a counter: no meal under way, and nothing on its stack to serve or no customer seated (or on
//   the way) to serve. Sushi put down where customers wait is taken at once, so an empty stack
//   alone is no sign of an idle counter.
class BotIdleWatch {
 public:
  static bool IsIdle(const BotView::Station& fishStack) { return fishStack.count == 0; }
  static bool IsIdle(const BotView::Kitchen& table) {
    return table.waiting == 0 || table.isOutputFull;
  }
  static bool IsIdle(const BotView::Counter& counter) {
    return counter.eating == 0 && (counter.stack.count == 0 || counter.seated == 0);
  }

  // One look ashore, `step` seconds of land time after the last one (0 for the first look after
  // a return).
  void Look(const BotView& view, double step);

  // Per station (by its name): the longest idle stretch, in seconds.
  const std::map<std::string, double>& longest() const { return longest_; }

 private:
  void Count(const std::string& name, bool idle, double step);

  std::map<std::string, double> idleFor_;
  std::map<std::string, double> longest_;
};

}  // namespace sushi
