// The bot's measure of idle stations: what idle is for each kind of station, and when the count
// of a station starts, goes on and stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/bot_idle_watch.h"
#include "app/bot/bot_view.h"

namespace sushi {
namespace {

BotView::Counter CounterWith(int sushi, int seated, int eating = 0) {
  return {{"Counter Sushi", {0, 0, 0}, sushi, 9, nullptr}, seated, eating};
}

TEST(BotIdleWatch, AStationIsIdleWhenNothingThereEarns) {
  struct Case {
    const char* name;
    bool idle;
    bool isIdle;
  };
  const std::vector<Case> cases = {
      {"a counter with sushi and a customer", false, BotIdleWatch::IsIdle(CounterWith(3, 1))},
      {"a counter with customers and no sushi", true, BotIdleWatch::IsIdle(CounterWith(0, 3))},
      {"a counter with sushi and no customer", true, BotIdleWatch::IsIdle(CounterWith(9, 0))},
      {"a counter with neither", true, BotIdleWatch::IsIdle(CounterWith(0, 0))},
      // Sushi that lands on a stack where customers wait is taken at once: the stack is empty
      // while the counter serves.
      {"a counter whose customers eat the last sushi", false,
       BotIdleWatch::IsIdle(CounterWith(0, 3, 2))},
      {"a fish stack with fish", false,
       BotIdleWatch::IsIdle(BotView::Station{"SalmonDrop", {}, 2, 6, nullptr})},
      {"an empty fish stack", true,
       BotIdleWatch::IsIdle(BotView::Station{"SalmonDrop", {}, 0, 6, nullptr})},
      {"a table with fish and room", false, BotIdleWatch::IsIdle(BotView::Kitchen{"T", 4, false})},
      {"a table with nothing to cut", true, BotIdleWatch::IsIdle(BotView::Kitchen{"T", 0, false})},
      {"a table with no room for its sushi", true,
       BotIdleWatch::IsIdle(BotView::Kitchen{"T", 4, true})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.isIdle, c.idle) << c.name;
}

// A counter built at 10 s stands with sushi and no customer until 100 s, is served until 200 s,
// then waits 30 s for sushi; a dive (no land time) in between does not count.
TEST(BotIdleWatch, CountsLandTimeFromWhenAStationIsBuilt) {
  BotIdleWatch watch;
  BotView view;
  const auto look = [&](double step, int sushi, int seated) {
    view.counters = {CounterWith(sushi, seated)};
    watch.Look(view, step);
  };
  watch.Look(view, 0.0);  // 0 s: nothing built
  EXPECT_TRUE(watch.longest().empty());
  for (double t = 10.0; t <= 100.0; t += 10.0) look(10.0, 9, 0);
  // Built at 10 s, idle to 100 s: 90 s, not counting the 10 s before it was there.
  EXPECT_DOUBLE_EQ(watch.longest().at("Counter Sushi"), 90.0);
  for (int i = 0; i < 10; ++i) look(10.0, 4, 2);
  EXPECT_DOUBLE_EQ(watch.longest().at("Counter Sushi"), 90.0) << "busy";
  look(10.0, 0, 3);
  look(0.0, 0, 3);  // the first look after a dive adds no time
  look(10.0, 0, 3);
  look(10.0, 0, 3);
  EXPECT_DOUBLE_EQ(watch.longest().at("Counter Sushi"), 90.0) << "30 s is not the longest";
  for (int i = 0; i < 7; ++i) look(10.0, 0, 3);
  EXPECT_DOUBLE_EQ(watch.longest().at("Counter Sushi"), 100.0);
}

}  // namespace
}  // namespace sushi
