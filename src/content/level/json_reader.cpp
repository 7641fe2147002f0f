/*
 * Turns JSON text into checked C++ values and gathers what is wrong as lines of file name, JSON
 * path and complaint. Parse comes first and yields the tree; the value methods then each take one
 * node and its path, and return either the converted value or nothing after calling Problem. Find,
 * Object, Int and String look a key up in its parent before doing the same. Since a problem is
 * stored and not thrown, reading can go on and Report can list several mistakes at once. The free
 * functions reword the library's errors and print values and limits as text.
 */
#include "content/level/json_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/store/json_within.h"

namespace sushi {

namespace {

using Json = nlohmann::json;

const char* CountWord(std::size_t count) {
  static const char* const words[] = {"no", "one", "two", "three", "four"};
  return count < 5 ? words[count] : "several";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Line and column (from 1) of the first place `token` stands in `text`, for errors the JSON
// library reports without a place.
std::string PlaceOf(const std::string& text, const std::string& token) {
  // An empty token would be found at position 0 and give a false place, so it counts as not found.
  const auto at = token.empty() ? std::string::npos : text.find(token);
  if (at == std::string::npos) return "";
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  const auto lineStart = text.rfind('\n', at);
  const auto column = lineStart == std::string::npos ? at + 1 : at - lineStart;
  return fmt::format(" at line {}, column {}", line + 1, column);
}

// The library's words for what it expected, in a reader's.
std::string ExpectedWords(const std::string& expected, bool isKey) {
  if (expected == "string literal") return isKey ? "a key in quotes" : "a string in quotes";
  if (expected == "value" || expected == "'[', '{', or a literal") return "a value";
  if (expected == "end of input") return "the end of the file";
  return expected;
}

// The library's words for the token it met instead ("unexpected number literal").
std::string FoundWords(const std::string& token) {
  if (token == "end of input") return "the end of the file";
  const auto literal = token.rfind(" literal");
  // " literal" is 8 characters long and must end the token: "number literal" leaves "number".
  if (literal != std::string::npos && literal + 8 == token.size()) {
    const std::string kind = token.substr(0, literal);
    if (kind == "number") return "a number";
    if (kind == "string") return "a string";
    return kind;  // true, false, null
  }
  return token;
}

// What the library last read, with its "<U+000A>" marks made characters again and the text
// before the token it failed on (whitespace, an opening bracket) left out.
std::string LastToken(std::string read) {
  // The library marks only control characters so; the file's own text may hold anything like it.
  constexpr std::size_t kMarkLength = 8;  // "<U+001F>"
  for (std::size_t at = read.find("<U+"); at != std::string::npos; at = read.find("<U+", at + 1)) {
    // A mark is exactly 8 characters with '>' as its last; anything shorter or closed elsewhere is
    // the file's own text and stays.
    if (read.size() - at < kMarkLength || read[at + kMarkLength - 1] != '>') continue;
    int code = 0;
    // The four hex digits stand at offsets 3 to 6: "<U+000A>" gives 10, a newline. A character
    // that is no hex digit turns the code to -1 and ends the loop.
    for (std::size_t i = 3; i < 7 && code >= 0; ++i) {
      const int digit = HexDigit(read[at + i]);
      code = digit < 0 ? -1 : code * 16 + digit;
    }
    if (code < 0 || code >= 0x20) continue;
    read.replace(at, kMarkLength, std::string(1, static_cast<char>(code)));
  }
  // Cuts after the last separator, so "{  m" becomes "m". If the text ends in a separator nothing
  // would be left, and the whole text is returned instead.
  const auto start = read.find_last_of(" \t\r\n{[,:");
  const std::string token = start == std::string::npos ? read : read.substr(start + 1);
  return token.empty() ? read : token;
}

}  // namespace

std::string JsonSyntaxError(const nlohmann::json::parse_error& error) {
  // The library's message: "[json.exception.parse_error.101] parse error at line 2, column 3:
  // syntax error while parsing object key - invalid literal; last read: '{  m'; expected string
  // literal". Its parts are read back; what does not fit that shape is passed on as it stands.
  std::string what = error.what();
  const auto placed = what.find("parse error at ");
  if (placed != std::string::npos) what = what.substr(placed + 15);
  const auto colon = what.find(": ");
  std::string place = colon == std::string::npos ? "" : what.substr(0, colon);
  // Without a line and column in the message, the byte offset the exception carries serves as the
  // place.
  if (place.rfind("line ", 0) != 0) place = fmt::format("byte {}", error.byte);
  what = colon == std::string::npos ? what : what.substr(colon + 2);
  const std::string syntax = "syntax error while parsing ";
  const auto dash = what.find(" - ");
  if (what.rfind(syntax, 0) != 0 || dash == std::string::npos) {
    return fmt::format("not valid JSON at {}: {}", place,
                       PrintableText(what, JsonReader::kMaxQuoted * 2));
  }
  const bool isKey = what.substr(syntax.size(), dash - syntax.size()) == "object key";
  std::string complaint = what.substr(dash + 3);
  std::string expected;
  std::string lastRead;
  // The complaint, then "; last read: '...'" and "; expected ..." in either order; the complaint
  // itself may hold "; expected " too ("invalid number; expected digit after '-'").
  if (const auto at = complaint.find("; last read: '"); at != std::string::npos) {
    std::string rest = complaint.substr(at + 14);
    complaint.erase(at);
    // Searched from the end, because the quoted text comes from the file and may itself contain
    // these words.
    const auto end = rest.rfind("'; expected ");
    if (end != std::string::npos) {
      expected = rest.substr(end + 12);
      rest.erase(end);
    } else if (!rest.empty() && rest.back() == '\'') {
      rest.pop_back();
    }
    lastRead = rest;
  }
  // Only when nothing expected followed the quoted text. "invalid number; expected digit after
  // '-'" then splits into the complaint "invalid number" and the expectation "digit after '-'";
  // otherwise that part stays in the complaint and ends up in brackets below.
  if (const auto at = complaint.rfind("; expected "); expected.empty() && at != std::string::npos) {
    expected = complaint.substr(at + 11);
    complaint.erase(at);
  }
  std::string found;
  if (complaint.rfind("unexpected ", 0) == 0) {
    found = FoundWords(complaint.substr(11));
  } else if (complaint == "invalid literal") {
    found = "'" + PrintableText(LastToken(lastRead), JsonReader::kMaxQuoted) + "'";
    if (expected.empty()) found += ", which is not a value";
  } else {
    // "invalid string: ...", "invalid number; expected digit after '-'".
    const auto reason = complaint.find_first_of(":;");
    // Skips the 8 characters of "invalid ". With no colon or semicolon, reason is npos and the
    // length stays huge, so the rest of the complaint is taken.
    found = fmt::format("{} that is not valid", complaint.substr(8, reason - 8));
    found = "a " + found;
    if (reason != std::string::npos) {
      found += " (" +
               PrintableText(complaint.substr(complaint.find_first_not_of(":; ", reason)),
                             JsonReader::kMaxQuoted * 2) +
               ")";
    }
  }
  if (expected.empty()) return fmt::format("not valid JSON at {}: found {}", place, found);
  return fmt::format("not valid JSON at {}: expected {}, found {}", place,
                     ExpectedWords(expected, isKey), found);
}

std::string JsonNumberTooBig(const std::string& text, const nlohmann::json::out_of_range& error) {
  // The library names the number it could not hold ("number overflow parsing '1e309'").
  const std::string what = error.what();
  // First and last quote enclose the number. If they are not there the number is empty, and
  // PlaceOf then adds no place.
  const auto open = what.find('\'');
  const auto close = what.rfind('\'');
  const std::string number =
      open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
  return fmt::format("not valid JSON{}: the number {} is too big", PlaceOf(text, number),
                     PrintableText(number, JsonReader::kMaxQuoted));
}

// The lower bound may be open or closed, the upper one is closed. NaN fails the comparisons, so it
// does not pass even a check without limits.
bool Check::Passes(double value) const {
  return (aboveMin ? value > min : value >= min) && value <= max;
}

// The lowest and highest double stand for "no limit" on their side, and with neither limit the
// text is empty. Limits 0 and 1 read "between 0 and 1", or "above 0 and at most 1" when the lower
// one is open.
std::string Check::Describe() const {
  const bool hasMax = max < std::numeric_limits<double>::max();
  if (min == std::numeric_limits<double>::lowest()) {
    return hasMax ? fmt::format("at most {}", max) : "";
  }
  if (hasMax) {
    return aboveMin ? fmt::format("above {} and at most {}", min, max)
                    : fmt::format("between {} and {}", min, max);
  }
  return fmt::format("{} {}", aboveMin ? "above" : "at least", min);
}

// The same cases as Describe in a shorter form: limits 0 and 1 read "0 to 1".
std::string Check::Range() const {
  const bool hasMax = max < std::numeric_limits<double>::max();
  if (min == std::numeric_limits<double>::lowest()) {
    return hasMax ? fmt::format("at most {}", max) : "";
  }
  if (hasMax) {
    return aboveMin ? fmt::format("above {}, at most {}", min, max)
                    : fmt::format("{} to {}", min, max);
  }
  return fmt::format("{} {}", aboveMin ? "above" : "at least", min);
}

std::string PageText(int value) {
  return fmt::format("{}", value);
}

std::string PageText(float value) {
  return fmt::format("{}", value);
}

std::string PageText(bool value) {
  return value ? "true" : "false";
}

std::string PageText(const std::string& value) {
  return value.empty() ? "none" : value;
}

// Needed for string literals: without this overload a pointer would convert to bool before
// std::string and print "true". The pointer must not be null.
std::string PageText(const char* value) {
  return PageText(std::string(value));
}

std::string PageText(glm::ivec2 value) {
  return fmt::format("[{}, {}]", value.x, value.y);
}

std::string PageText(const float* values, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + PageText(values[i]);
  return text + "]";
}

std::string ColorText(glm::vec4 color) {
  std::string text = "#";
  // Alpha is left out only when it is exactly 1, which is what ColorValue assumes for a colour of
  // six digits, so both forms read back.
  const int channels = color.a == 1.0f ? 3 : 4;
  for (int i = 0; i < channels; ++i) {
    // Rounding, not cutting, brings a channel read as n / 255 back to n; 0.5 becomes 128, written
    // 80. Channels must lie within 0 to 1 to give two digits.
    text += fmt::format("{:02x}", static_cast<int>(std::lround(color[i] * 255.0f)));
  }
  return text;
}

void JsonReader::Problem(const std::string& path, const std::string& what) {
  problems_.push_back(fmt::format("{}: {}: {}", fileName_, path, what));
}

// Leaves root null on failure, so a caller cannot go on with a half-read tree. The specific
// exceptions are caught before Json::exception, their base, which would otherwise take them with
// its plainer message.
bool JsonReader::Parse(const std::string& text, Json& root) {
  try {
    if (ParseJsonWithin(text, kMaxDepth, root)) return true;
    Problem("$", fmt::format("not valid here: nested deeper than {} levels", kMaxDepth));
  } catch (const Json::out_of_range& e) {
    Problem("$", JsonNumberTooBig(text, e));
  } catch (const Json::parse_error& e) {
    Problem("$", JsonSyntaxError(e));
  } catch (const Json::exception& e) {
    Problem("$", fmt::format("not valid JSON ({})", e.what()));
  }
  root = Json();
  return false;
}

std::string JsonReader::Report() const {
  std::string text;
  for (const auto& line : problems_) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string JsonReader::Index(const std::string& path, std::size_t index) {
  return fmt::format("{}[{}]", path, index);
}

std::string JsonReader::Quote(const Json& value) {
  // The parser has bounded the depth, so printing cannot overflow the stack; the length is cut.
  std::string text = value.dump(-1, ' ', true);
  // The dump above escapes everything outside ASCII, so this cut cannot split a multi-byte
  // character.
  if (text.size() > kMaxQuoted) text = text.substr(0, kMaxQuoted) + "...";
  return text;
}

std::optional<int> JsonReader::IntValue(const Json& value, const std::string& path, Check check) {
  // Goes by how the number was parsed: 3.0 is a floating-point number and is refused, though its
  // value is whole.
  if (!value.is_number_integer()) {
    Problem(path, "expected a whole number");
    return std::nullopt;
  }
  // Unsigned numbers above the int range are cut to a value that fails every check below.
  const double number = value.is_number_unsigned()
                            ? static_cast<double>(std::min<unsigned long long>(
                                  value.get<unsigned long long>(), 1ULL << 40))
                            : static_cast<double>(value.get<long long>());
  constexpr double kIntLowest = std::numeric_limits<int>::lowest();
  constexpr double kIntHighest = std::numeric_limits<int>::max();
  Check fits = check;
  // Narrowing the caller's limits to the range of int is what makes the cast at the end well
  // defined.
  fits.min = std::max(check.min, kIntLowest);
  fits.max = std::min(check.max, kIntHighest);
  if (!fits.Passes(number)) {
    // When the only upper limit is that of int itself, the message names just the minimum: "at
    // least 0", not "between 0 and 2147483647".
    const bool onlyMin = fits.max == kIntHighest && fits.min > kIntLowest;
    Problem(path, onlyMin ? fmt::format("must be a whole number of at least {}", fits.min)
                          : fmt::format("must be a whole number {}", fits.Describe()));
    return std::nullopt;
  }
  return static_cast<int>(number);
}

std::optional<float> JsonReader::FloatValue(const Json& value, const std::string& path,
                                            Check check) {
  if (!value.is_number()) {
    Problem(path, "expected a number");
    return std::nullopt;
  }
  const double number = value.get<double>();
  // Comes before the caller's check, because casting a double beyond the range of float is
  // undefined and a check without an upper limit would let it through.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    Problem(path, fmt::format("{} is too big for a number here", Quote(value)));
    return std::nullopt;
  }
  if (!check.Passes(number)) {
    Problem(path, "must be " + check.Describe());
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<std::string> JsonReader::StringValue(const Json& value, const std::string& path) {
  if (!value.is_string()) {
    Problem(path, "expected a text");
    return std::nullopt;
  }
  return value.get<std::string>();
}

std::optional<bool> JsonReader::BoolValue(const Json& value, const std::string& path) {
  if (!value.is_boolean()) {
    Problem(path, "expected true or false");
    return std::nullopt;
  }
  return value.get<bool>();
}

// All or nothing: the first number refused drops the whole array, so a caller gets exactly count
// numbers or none.
std::optional<std::vector<float>> JsonReader::FloatsValue(const Json& value,
                                                          const std::string& path,
                                                          std::size_t count, Check check) {
  const bool shaped =
      value.is_array() && value.size() == count &&
      std::all_of(value.begin(), value.end(), [](const Json& n) { return n.is_number(); });
  if (!shaped) {
    Problem(path, fmt::format("expected an array of {} numbers", CountWord(count)));
    return std::nullopt;
  }
  std::vector<float> numbers;
  for (const Json& n : value) {
    const double number = n.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
      Problem(path, fmt::format("{} is too big for a number here", Quote(n)));
      return std::nullopt;
    }
    if (!check.Passes(number)) {
      Problem(path,
              fmt::format("expected {} numbers, each {}", CountWord(count), check.Describe()));
      return std::nullopt;
    }
    numbers.push_back(static_cast<float>(number));
  }
  return numbers;
}

std::optional<glm::ivec2> JsonReader::WholePairValue(const Json& value, const std::string& path) {
  // Only tests the shape; the floats are thrown away. Numbers are read again as doubles below,
  // since a float cannot hold every int: 16777217 would become 16777216.
  if (!FloatsValue(value, path, 2, AnyNumber())) return std::nullopt;
  constexpr int kMost = std::numeric_limits<int>::max();
  for (const Json& number : value) {
    const double d = number.get<double>();
    // A number written 3.0 passes here, unlike in IntValue. The upper limit keeps the casts below
    // within int.
    if (d < 0.0 || d > kMost || d != std::floor(d)) {
      Problem(path, fmt::format("expected two whole numbers of at least 0 and at most {}", kMost));
      return std::nullopt;
    }
  }
  return glm::ivec2(static_cast<int>(value[0].get<double>()),
                    static_cast<int>(value[1].get<double>()));
}

bool JsonReader::WithinLimit(const Json& array, const std::string& path, std::size_t most,
                             const std::string& what) {
  if (array.size() <= most) return true;
  Problem(path, fmt::format("expected at most {} {}, found {}", most, what, array.size()));
  return false;
}

std::optional<glm::vec4> JsonReader::ColorValue(const Json& value, const std::string& path) {
  // Anything but a string becomes empty text, fails the shape test and gets the same message as a
  // badly written colour.
  const std::string text = value.is_string() ? value.get<std::string>() : "";
  const bool shaped =
      (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; });
  if (!shaped) {
    Problem(path, "expected a colour written #rrggbb or #rrggbbaa");
    return std::nullopt;
  }
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters give three rounds and leave alpha at its preset 1; nine give four. "#ff8000"
  // yields 1, 128/255 and 0.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    channels[i] =
        static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
  }
  return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

// The pointer leads into parent, so it holds only while that tree lives unchanged. A parent that
// is no object counts as lacking the key, while a key whose value is null is found.
const Json* JsonReader::Find(const Json& parent, const std::string& key, const std::string& path,
                             bool required) {
  if (parent.is_object()) {
    const auto found = parent.find(key);
    if (found != parent.end()) return &*found;
  }
  if (required) Problem(Join(path, key), "missing");
  return nullptr;
}

const Json* JsonReader::Object(const Json& parent, const std::string& key, const std::string& path,
                               bool required) {
  const Json* value = Find(parent, key, path, required);
  if (value == nullptr) return nullptr;
  // A value of the wrong type is a problem even when the key is optional; only its absence is
  // excused.
  if (!value->is_object()) {
    Problem(Join(path, key), "expected an object");
    return nullptr;
  }
  return value;
}

std::optional<int> JsonReader::Int(const Json& parent, const std::string& key,
                                   const std::string& path, int min, std::optional<int> fallback) {
  // Having no fallback is what makes the key required. The fallback stands in for an absent key
  // only: a value that is refused gives nothing, so the caller can tell the two apart.
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  return IntValue(*value, Join(path, key), AtLeast(min));
}

std::optional<std::string> JsonReader::String(const Json& parent, const std::string& key,
                                              const std::string& path,
                                              std::optional<std::string> fallback) {
  // Same rule as in Int: the fallback covers an absent key, not one of the wrong type.
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  return StringValue(*value, Join(path, key));
}

bool LoadJsonFile(const std::string& path, const std::string& what,
                  const std::function<bool(const std::string& text, std::string& error)>& parse,
                  std::string& error) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  // An empty file sets the fail bit of content, not of file, so it passes the test below and
  // reaches parse as empty text. Binary mode hands the bytes over as they are, line ends included.
  if (file) content << file.rdbuf();
  if (!file || file.bad()) {
    error = fmt::format("{}: cannot read the {} file", path, what);
    return false;
  }
  return parse(content.str(), error);
}

}  // namespace sushi
