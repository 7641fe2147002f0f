/*
 * Pins down how Trace turns floats into doubles for display and how it writes an event to its sink
 * as one line of valid UTF-8.
 */
#include "app/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace sushi {
namespace {

TEST(TraceFloats, AreShownInTheirShortestFormAndReadBackAsTheSameFloat) {
  struct Case {
    float value;
    double shown;
  };
  for (const Case& c : {Case{1.1f, 1.1}, Case{0.1f, 0.1}, Case{5.249f, 5.249}, Case{-1.0f, -1.0},
                        Case{3.0e38f, 3.0e38}, Case{1.0e-8f, 1.0e-8}}) {
    // Widened directly, 1.1f would be about 1.10000002, so Shown has to go through the short
    // decimal.
    EXPECT_EQ(Trace::Shown(c.value), c.shown) << c.value;
    EXPECT_EQ(static_cast<float>(Trace::Shown(c.value)), c.value) << c.value;
  }
  EXPECT_TRUE(std::isinf(Trace::Shown(std::numeric_limits<float>::infinity())));
}

TEST(TraceText, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  Clock clock;
  Trace trace(clock);
  std::vector<std::string> lines;
  trace.SetSink([&lines](const std::string& line) { lines.push_back(line); });
  // Each of the two bad bytes becomes its own U+FFFD, three bytes long. The clock never advances,
  // so frame and time stay 0.
  trace.Event("log", {{"kind", "error"}, {"text", "save \xff\xfe.db: bad"}});
  trace.Event("store.set", {{"key", "k\xc3"}, {"value", 1}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "{\"frame\":0,\"t\":0.0,\"ev\":\"log\",\"kind\":\"error\",\"text\":"
            "\"save \xef\xbf\xbd\xef\xbf\xbd.db: bad\"}");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["key"], "k\xef\xbf\xbd");
}

}  // namespace
}  // namespace sushi
