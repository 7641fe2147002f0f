/*
 * Checks how a callback list behaves while it is being run: handlers are called in the order they
 * subscribed, and a handler may remove others or itself, add new ones, clear the list or invoke it
 * again from inside its own call. Each handler leaves a trace in a local variable, which the test
 * compares afterwards.
 */
#include <gmock/gmock.h>

#include "platform/callback_list.h"

namespace sushi {
namespace {

using ::testing::ElementsAre;

TEST(CallbackLists, HandlersRunInSubscriptionOrder) {
  CallbackList<int> list;
  std::vector<std::string> calls;
  list.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  list.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  list.Invoke(1);
  EXPECT_THAT(calls, ElementsAre("a1", "b1"));
}

TEST(CallbackLists, ChangesDuringACallAreSafe) {
  CallbackList<> list;
  std::vector<std::string> calls;
  // Captured by reference, because the first handler needs an id that is known only once the later
  // Subscribe returns.
  CallbackList<>::Id second = 0;
  list.Subscribe([&] {
    calls.push_back("first");
    list.Unsubscribe(second);  // removed before it runs
    list.Subscribe([&] { calls.push_back("late"); });
  });
  second = list.Subscribe([&] { calls.push_back("second"); });
  CallbackList<>::Id self = 0;
  self = list.Subscribe([&] {
    calls.push_back("self");
    list.Unsubscribe(self);
  });
  list.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "self"));
  calls.clear();
  // The first handler subscribes another "late" in this pass too, which again has to wait for the
  // next Invoke.
  list.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(CallbackLists, NestedInvokeAndClear) {
  CallbackList<int> list;
  int total = 0;
  list.Subscribe([&](int depth) {
    total += 1;
    if (depth > 0) list.Invoke(depth - 1);
    // Invoke(2) nests to depths 1 and 0, so total reaches 3. The innermost call clears the list
    // while the two outer calls are still running.
    if (depth == 0) list.Clear();
  });
  list.Invoke(2);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace sushi
