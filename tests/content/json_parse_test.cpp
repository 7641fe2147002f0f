#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/level/json_reader.h"

namespace sushi {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;

std::string Nested(int depth, const std::string& inside) {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

// The depth-limited parse builds the very document the library's own parse does.
TEST(JsonParseWithin, BuildsTheLibrarysDocument) {
  std::ifstream file(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json");
  std::stringstream level;
  level << file.rdbuf();
  const std::vector<std::string> texts = {
      level.str(),
      "7",
      "\"a text\"",
      "[]",
      "{}",
      R"({"a": [1, -2, 3.5, 18446744073709551615, true, false, null], "b": {"c": {}}})",
      R"({"twice": 1, "other": [2], "twice": {"last": "wins"}})",
      R"([[{"a": [[]]}], {}, [[], [{}]]])",
      Nested(63, "{\"a\": 1}"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    Json root;
    EXPECT_TRUE(ParseJsonWithin(text, 64, root));
    EXPECT_EQ(root, Json::parse(text));
  }
}

// Values inside more than the limit's arrays and objects are left out and reported; the stop
// mode gives up at the first, the read-on mode still finds the syntax error after it.
TEST(JsonParseWithin, LeavesOutWhatIsNestedTooDeep) {
  Json root;
  EXPECT_TRUE(ParseJsonWithin(Nested(3, "1"), 3, root));
  EXPECT_TRUE(ParseJsonWithin(Nested(3, "[]"), 3, root)) << "an empty array holds no value";
  EXPECT_FALSE(ParseJsonWithin(Nested(4, "1"), 3, root));
  EXPECT_FALSE(ParseJsonWithin(R"({"a": {"b": {"c": {"d": 1}}}})", 3, root));

  EXPECT_FALSE(
      ParseJsonWithin(R"([1, [[[2]]], 3, {"k": [[4]]}, 5])", 2, root, WhenTooDeep::kReadOn));
  EXPECT_EQ(root, Json::parse(R"([1, [[]], 3, {"k": []}, 5])"));

  const std::string brokenAfter = Nested(200000, "1") + "]";
  EXPECT_FALSE(ParseJsonWithin(brokenAfter, 16, root));
  EXPECT_THROW(ParseJsonWithin(brokenAfter, 16, root, WhenTooDeep::kReadOn), Json::parse_error);
  EXPECT_THROW(ParseJsonWithin("[1e999]", 16, root), Json::out_of_range);
}

// A level nested too deep is refused at the first place past the limit, before a syntax error
// after it, and a syntax error before it comes first.
TEST(JsonParseWithin, TheLevelReaderNamesWhatComesFirst) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {Nested(65, "1"), "level.json: $: not valid here: nested deeper than 64 levels"},
      {"[" + Nested(100000, "") + ", }", "level.json: $: not valid here: nested deeper than 64"},
      {"[} " + Nested(100000, ""), "level.json: $: not valid JSON at line 1, column 2"},
  };
  for (const Case& c : cases) {
    JsonReader reader("level.json");
    Json root;
    EXPECT_FALSE(reader.Parse(c.text, root));
    EXPECT_THAT(reader.Report(), HasSubstr(c.expected));
    EXPECT_TRUE(root.is_null());
  }
  JsonReader reader("level.json");
  Json root;
  EXPECT_TRUE(reader.Parse(Nested(64, "1"), root));
}

}  // namespace
}  // namespace sushi
