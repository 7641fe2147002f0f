// Outside text in log lines: made valid UTF-8 and cut short where it could run long.

#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace sushi {
namespace {

// Bytes that do not form valid UTF-8 are replaced one by one, each with U+FFFD, which is ef bf bd
// in UTF-8. The three bytes of the surrogate therefore give three replacements, not one.
TEST(PrintableText, ReplacesWhatIsNotUtf8AndCutsAtACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxBytes;
    std::string shown;
  };
  const std::string none = "";
  const std::size_t all = std::numeric_limits<std::size_t>::max();
  // The limit counts bytes of the text and leaves out the dots, so "abcdef" at 3 becomes "abc...".
  // In "ab\xc3\xa9" the last character would end at byte 4, so the cut falls back to 2. Some
  // literals are split after \xff because a following b would be read as one more hex digit.
  const std::vector<Case> cases = {
      {"plain text", "money", all, "money"},
      {"valid UTF-8 stays", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xa3", all,
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xa3"},
      {"a stray byte",
       "a\xff"
       "b",
       all,
       "a\xef\xbf\xbd"
       "b"},
      {"a sequence cut short", "a\xe2\x82", all, "a\xef\xbf\xbd\xef\xbf\xbd"},
      {"an overlong form", "\xc0\xaf", all, "\xef\xbf\xbd\xef\xbf\xbd"},
      {"a surrogate", "\xed\xa0\x80", all, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", all,
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"a NUL byte is text", std::string("a\0b", 3), all, std::string("a\0b", 3)},
      {"cut short", "abcdef", 3, "abc..."},
      {"not cut when it fits", "abc", 3, "abc"},
      {"cut before a character that does not fit", "ab\xc3\xa9", 3, "ab..."},
      {"empty", none, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableText(c.text, c.maxBytes), c.shown);
  }
}

TEST(DebugLog, ListenersHearValidUtf8Only) {
  DebugLog log;
  log.SetEchoToStderr(false);
  std::string heard;
  // The listener copies the text into a string, since a string_view does not own its characters.
  log.SetListener([&heard](DebugLog::Kind, std::string_view text) { heard = text; });
  log.LogError("cannot read \"save\xff.db\"");
  EXPECT_EQ(heard, "cannot read \"save\xef\xbf\xbd.db\"");
}

}  // namespace
}  // namespace sushi
