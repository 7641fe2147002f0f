/*
 * Checks how scenario text becomes a Scenario, and how each kind of bad text is reported. Every
 * test but the last hands JSON text straight to ParseScenario with a file label, which then leads
 * the messages; the last goes through LoadScenario and the disk. A refusal shows as a false return
 * plus an error text that gives the label, a JSON path such as $.input[0].at and the problem.
 * Syntax errors are reported at the root $ with a line and column, while errors of shape or range
 * carry the path of the value at fault. The tests share no state.
 */
#include <gmock/gmock.h>

#include "app/scenario.h"
#include "content/level_data.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace sushi {
namespace {

using ::testing::HasSubstr;

// The input lists the press at 2.0 before the stick at 0.5, so finding the stick at index 0 shows
// that the timeline is sorted by time and not kept in file order.
TEST(Scenarios, ReadsSeedStoreKindsAndTimelineInTimeOrder) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({ "seed": 7,
      "store": { "money": 900, "position_x": 1.5, "big": 1e3 },
      "input": [ { "at": 2.0, "press": "OpenUpgrades" }, { "at": 0.5, "stick": [1, 0] } ] })",
                            "s.json", scenario, error))
      << error;
  EXPECT_EQ(scenario.seed, 7u);
  ASSERT_EQ(scenario.store.size(), 3u);
  // Going through a map makes the checks independent of the order of the store's entries. A
  // missing key would appear as the int 0, failing the comparison for money and making
  // std::get<float> throw for the other two.
  std::map<std::string, std::variant<int, float>> store;
  for (const auto& e : scenario.store) store[e.key] = e.value;
  EXPECT_EQ(std::get<int>(store["money"]), 900);
  EXPECT_EQ(std::get<float>(store["position_x"]), 1.5f);
  EXPECT_EQ(std::get<float>(store["big"]), 1000.0f);  // an exponent makes a float
  ASSERT_EQ(scenario.input.size(), 2u);
  EXPECT_EQ(scenario.input[0].at, 0.5);
  EXPECT_EQ(*scenario.input[0].stick, glm::vec2(1, 0));
  EXPECT_EQ(scenario.input[1].press, "OpenUpgrades");
}

// Each expected text is matched as a substring, so most stop before the full wording. Where a
// column is given for a number that is too big, it counts from 1 and is the number's first
// character: in the "at" case the minus sign of -1e309 is character 19. 3.5e38 fits a double but
// exceeds the largest float, about 3.4028235e38, so it gets past the JSON reader and fails as a
// store value.
TEST(Scenarios, BrokenFilesNameThePlaceAndTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"{ not json", "s.json: $: not valid JSON"},
      {"[1, 2]", "s.json: $: expected an object"},
      {R"({"seed": -1})", "s.json: $.seed: expected a whole number"},
      {R"({"seed": "7"})", "s.json: $.seed: expected a whole number"},
      {R"({"store": [1]})", "s.json: $.store: expected an object"},
      {R"({"store": {"money": "lots"}})", "s.json: $.store.money: expected a number"},
      {R"({"store": {"money": 99999999999}})", "s.json: $.store.money: integer out of range"},
      {R"({"input": {}})", "s.json: $.input: expected an array"},
      {R"({"input": [{"stick": [1, 0]}]})", "s.json: $.input[0]: missing \"at\""},
      {R"({"input": [{"at": -1, "stick": [1, 0]}]})", "s.json: $.input[0].at: expected a number"},
      {R"({"input": [{"at": 1, "stick": [1]}]})", "s.json: $.input[0].stick: expected an array"},
      {R"({"input": [{"at": 1, "stick": [2, 0]}]})", "s.json: $.input[0].stick: each value"},
      {R"({"input": [{"at": 1, "press": ""}]})", "s.json: $.input[0].press: expected the name"},
      {R"({"input": [{"at": 1}]})", "s.json: $.input[0]: needs exactly one"},
      {R"({"input": [{"at": 1, "press": "A", "stick": [0, 0]}]})", "needs exactly one"},
      {R"({"input": [{"at": 1, "press": "A", "tap": 1}]})", "s.json: $.input[0].tap: unknown"},
      {R"({"speed": 3})", "s.json: $.speed: unknown field"},
      // Numbers no double can hold are the JSON reader's errors too.
      {R"({"store": {"money": 1e309}})", "s.json: $: not valid JSON"},
      {R"({"input": [{"at": -1e309, "stick": [0, 0]}]})",
       "s.json: $: not valid JSON at line 1, column 19: the number -1e309 is too big"},
      {"{\n  \"store\": {\"a\": 1,\n    \"money\": 2e400 } }",
       "s.json: $: not valid JSON at line 3, column 14: the number 2e400 is too big"},
      // Numbers a double holds but the field's type does not.
      {R"({"store": {"f": 3.5e38}})", "s.json: $.store.f: number out of the range of a float"},
      {R"({"store": {"f": -1e300}})", "s.json: $.store.f: number out of the range of a float"},
      {R"({"input": [{"at": 1, "stick": [1e300, 0]}]})", "s.json: $.input[0].stick: each value"},
  };
  for (const auto& c : cases) {
    // A fresh error for each case keeps a message left by one from satisfying the next.
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "s.json", scenario, error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
  }
}

// The text need not be a valid level: the number already stops the JSON reader, before any field
// is looked at, so both parsers must give the same message for the same label.
TEST(Scenarios, ANumberNoDoubleHoldsIsWordedAsInALevelFile) {
  const std::string text = "{\n  \"store\": {\"money\": 1e999 } }";
  Scenario scenario;
  std::string scenarioError;
  EXPECT_FALSE(ParseScenario(text, "s.json", scenario, scenarioError));
  LevelData level;
  std::string levelError;
  EXPECT_FALSE(ParseLevelData(text, "s.json", level, levelError));
  EXPECT_EQ(scenarioError,
            "s.json: $: not valid JSON at line 2, column 22: the number 1e999 is too big");
  EXPECT_EQ(scenarioError, levelError);
}

TEST(Scenarios, ASyntaxErrorSaysWhereAndWhatWasFoundInPlainWords) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"{\n  mony: 900 }",
       "$: not valid JSON at line 2, column 3: expected a key in quotes, found 'm'"},
      {"{ not json", "$: not valid JSON at line 1, column 4: expected a key in quotes, found 'no'"},
      {R"({"seed": 1,})", "at line 1, column 12: expected a key in quotes, found '}'"},
      {R"({"seed" 1})", "at line 1, column 9: expected ':', found a number"},
      {R"({"input": [1 2]})", "at line 1, column 14: expected ']', found a number"},
      {"", "at line 1, column 1: expected a value, found the end of the file"},
      {R"({"seed": 1}})", "at line 1, column 12: expected the end of the file, found '}'"},
      {R"({"seed": tru})", "at line 1, column 13: found 'tru}', which is not a value"},
      {R"({"seed": -})",
       "at line 1, column 11: expected digit after '-', found a number that is not valid"},
      {"{\"store\": {\"a\nb\": 1}}",
       "at line 2, column 0: expected a key in quotes, found a string that is not valid (control "
       "character U+000A (LF) must be escaped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "s.json", scenario, error));
    EXPECT_THAT(error, HasSubstr(c.expected));
    // The library's exception texts carry a "json.exception" tag, which must not reach the reader
    // of the message.
    EXPECT_THAT(error, ::testing::Not(HasSubstr("json.exception")));
  }
}

// The JSON library marks control characters in what it last read as "<U+0008>"; a file's own text
// that looks like such a mark, hex or not, is quoted as it stands.
TEST(Scenarios, TextLikeTheLibrarysCharacterMarksIsWordedWithoutAStumble) {
  // The last is a fuzzer's find: a mark that is no mark, just before the end of what was read.
  for (const std::string text :
       {"{\"a<U+zzzz>\b\": 1}", "{\"a<U+0041>\b\": 1}", "{ \"`<`<U+<<<_><.<\"\xa4stick\b"}) {
    // In the first two texts \b is a raw backspace byte, which JSON forbids inside a string, so
    // reading fails right after the lookalike mark. The third closes its key first and fails at
    // the byte 0xA4 behind it.
    SCOPED_TRACE(text);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(text, "s.json", scenario, error));
    EXPECT_THAT(error, HasSubstr("s.json: $: not valid JSON at line 1"));
  }
}

TEST(Scenarios, TheLargestFloatIsAFloat) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({"store": {"f": 3.4028234e38, "g": -3.4028234e38}})", "s.json",
                            scenario, error))
      << error;
  ASSERT_EQ(scenario.store.size(), 2u);
  EXPECT_EQ(std::get<float>(scenario.store[0].value), std::numeric_limits<float>::max());
}

TEST(Scenarios, DeepNestingIsAProblemAndNoValueIsQuotedWhole) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The closed arrays are valid JSON and fail on depth alone; the same arrays left open are
  // reported as a syntax error instead.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string longKey(100000, 'k');
  const std::vector<Case> cases = {
      {"nested arrays", deep, "s.json: $: nested deeper than 16 levels"},
      {"nested arrays left open", std::string(200000, '['), "s.json: $: not valid JSON"},
      {"nested arrays inside the store",
       R"({"store": {"a": )" + std::string(50, '[') + std::string(50, ']') + "}}",
       "s.json: $: nested deeper than 16 levels"},
      {"a very long key", R"({"store": {")" + longKey + R"(": "x"}})", "s.json: $.store.kkkkkkkk"},
  };
  for (const Case& c : cases) {
    // The trace shows the case's name because its text can be 400000 characters long.
    SCOPED_TRACE(c.name);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "s.json", scenario, error));
    EXPECT_THAT(error, HasSubstr(c.expected));
    // The 100000-character key must be shortened in its message; the bound would catch any case
    // that quotes its input whole.
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
  }
}

// `count` copies of `element`, as a JSON array.
std::string ArrayOf(const std::string& element, std::size_t count) {
  std::string text = "[";
  // The comma goes before every element but the first, since JSON allows none at the end: three
  // copies of x give [x,x,x], and a count of zero gives [].
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + element;
  return text + "]";
}

// The input timeline and the hold each have a limit: at it the file reads, one past it is a
// problem naming the array and the limit.
TEST(Scenarios, TheInputAndTheHoldHaveLimits) {
  const std::string press = R"({"at": 1, "press": "OpenUpgrades"})";
  struct Case {
    const char* key;
    std::string element;
    std::size_t most;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"input", press, 100000, "s.json: $.input: expected at most 100000 input entries, found "},
      {"hold", R"("salmon_fish")", 10000,
       "s.json: $.hold: expected at most 10000 fish kind names, found "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Scenario scenario;
    std::string error;
    // Doubled braces are literal ones to fmt, so the key hold with a count of 1 gives {"hold":
    // ["salmon_fish"]}.
    const auto text = [&](std::size_t count) {
      return fmt::format(R"({{"{}": {}}})", c.key, ArrayOf(c.element, count));
    };
    EXPECT_TRUE(ParseScenario(text(c.most), "s.json", scenario, error)) << error;
    EXPECT_FALSE(ParseScenario(text(c.most + 1), "s.json", scenario, error));
    // The whole error is compared, so the limit must be the only problem reported, ending in the
    // count found: 100001 for input, 10001 for hold.
    EXPECT_EQ(error, c.problem + std::to_string(c.most + 1));
  }
}

// The text is valid JSON with one fault in each of three sections, so checking has to go on after
// a failure and gather the messages in one error.
TEST(Scenarios, EveryProblemIsListedNotOnlyTheFirst) {
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(ParseScenario(R"({"seed": "x", "store": {"a": "b"}, "input": [{"at": 1}]})",
                             "s.json", scenario, error));
  EXPECT_THAT(error, HasSubstr("$.seed"));
  EXPECT_THAT(error, HasSubstr("$.store.a"));
  EXPECT_THAT(error, HasSubstr("$.input[0]"));
}

TEST(Scenarios, MissingFileIsNamed) {
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(LoadScenario("no/such/scenario.json", scenario, error));
  EXPECT_THAT(error, HasSubstr("no/such/scenario.json: cannot read"));
}

}  // namespace
}  // namespace sushi
