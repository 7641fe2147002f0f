#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/json_within.h"

namespace sushi {

// The range a number read from a file must lie in. Every number must also be finite and fit the
// type it goes into (a float field a float, an int field an int), whatever the check says.
struct Check {
  double min = std::numeric_limits<double>::lowest();
  double max = std::numeric_limits<double>::max();
  bool aboveMin = false;  // the minimum itself is not allowed

  bool Passes(double value) const;
  // "at least 0", "above 0", "between -360 and 360"; empty for any number.
  std::string Describe() const;
};
inline Check AnyNumber() {
  return {};
}
inline Check AtLeast(double min) {
  return {min};
}
inline Check Above(double min) {
  return {min, std::numeric_limits<double>::max(), true};
}
inline Check Between(double min, double max) {
  return {min, max};
}

class JsonReader;

// One key of a record: how its value is read into the record `T`. A key left out keeps the
// record's own default, unless the field is required.
template <class T>
struct Field {
  using Read = std::function<void(JsonReader&, const nlohmann::json& value, const std::string& path,
                                  T& record)>;
  std::string key;
  Read read;
  bool required = false;

  Field Required() const {
    Field copy = *this;
    copy.required = true;
    return copy;
  }
};
// A record's field table: the keys it allows and how each is read, written once.
template <class T>
using Fields = std::vector<Field<T>>;

// Reads values out of a JSON document for the level data, collecting every problem with the
// file name and the JSON path of the place, instead of stopping at the first.
class JsonReader {
 public:
  using Json = nlohmann::json;

  // Deeper nesting is refused at parsing: the readers recurse into model parts, and printing a
  // value recurses too, so an unbounded depth would overflow the stack.
  static constexpr int kMaxDepth = 64;
  // A value quoted in a message is cut after this many characters.
  static constexpr std::size_t kMaxQuoted = 60;

  explicit JsonReader(std::string fileName) : fileName_(std::move(fileName)) {}

  void Problem(const std::string& path, const std::string& what);
  // Parses a whole document; bad JSON (also numbers too big for a double and nesting deeper than
  // kMaxDepth) is a problem at "$" and gives false.
  bool Parse(const std::string& text, Json& root);
  bool HasProblems() const { return !problems_.empty(); }
  std::string Report() const;

  // Reads `object` at `path` into `record` with its field table: unknown keys and missing
  // required ones are problems, each present key is read by its field. `fields` is a Fields<T>
  // or a table of fields made from them (a layout kind's).
  template <class FieldList, class T>
  void Read(const Json& object, const std::string& path, const FieldList& fields, T& record) {
    if (!object.is_object()) {
      Problem(path, "expected an object");
      return;
    }
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const auto& field : fields) known = known || field.key == key;
      if (!known) Problem(Join(path, key), "unknown field");
    }
    for (const auto& field : fields) {
      const auto found = object.find(field.key);
      if (found != object.end()) {
        // A field without a reader only names a key that another reader takes.
        if (field.read) field.read(*this, *found, Join(path, field.key), record);
      } else if (field.required) {
        Problem(Join(path, field.key), "missing");
      }
    }
  }

  // Readers of one present value at `path`; a wrong value is a problem and gives nothing.
  std::optional<int> IntValue(const Json& value, const std::string& path, Check check);
  std::optional<float> FloatValue(const Json& value, const std::string& path, Check check);
  std::optional<std::string> StringValue(const Json& value, const std::string& path);
  std::optional<bool> BoolValue(const Json& value, const std::string& path);
  // An array of exactly `count` numbers, each passing `check`.
  std::optional<std::vector<float>> FloatsValue(const Json& value, const std::string& path,
                                                std::size_t count, Check check);
  // An array of two whole numbers of at least 0 that fit an int (a count or a price pair); 5.0
  // counts as whole.
  std::optional<glm::ivec2> WholePairValue(const Json& value, const std::string& path);
  // Whether the array `array` at `path` holds at most `most` elements; a longer one is a problem
  // naming the limit ("expected at most 1000 entries, found 1001"). Every array a reader takes
  // has a limit: its elements become objects of the game, and the game's checks of them grow
  // with their number.
  bool WithinLimit(const Json& array, const std::string& path, std::size_t most,
                   const std::string& what);
  // "#rrggbb" or "#rrggbbaa".
  std::optional<glm::vec4> ColorValue(const Json& value, const std::string& path);

  // The same by key of `parent`: a missing optional key keeps `fallback`, a missing required one
  // is a problem.
  const Json* Object(const Json& parent, const std::string& key, const std::string& path,
                     bool required = true);
  std::optional<int> Int(const Json& parent, const std::string& key, const std::string& path,
                         int min, std::optional<int> fallback = std::nullopt);
  std::optional<std::string> String(const Json& parent, const std::string& key,
                                    const std::string& path,
                                    std::optional<std::string> fallback = std::nullopt);

  // A key longer than kMaxQuoted is cut short in the path, as it goes into messages.
  static std::string Join(const std::string& path, const std::string& key) {
    return path + "." + (key.size() > kMaxQuoted ? key.substr(0, kMaxQuoted) + "..." : key);
  }
  static std::string Index(const std::string& path, std::size_t index);
  // A value as it stands in the file, cut short after kMaxQuoted characters.
  static std::string Quote(const Json& value);

 private:
  const Json* Find(const Json& parent, const std::string& key, const std::string& path,
                   bool required);

  std::string fileName_;
  std::vector<std::string> problems_;
};

// Field makers: each reads one key into a member of the record, checked.
namespace field {

template <class T>
Field<T> Int(const char* key, int T::*member, Check check = AnyNumber()) {
  return {key, [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at,
                               T& record) {
            if (auto n = r.IntValue(v, at, check)) record.*member = *n;
          }};
}

template <class T>
Field<T> Float(const char* key, float T::*member, Check check = AnyNumber()) {
  return {key, [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at,
                               T& record) {
            if (auto n = r.FloatValue(v, at, check)) record.*member = *n;
          }};
}

// A key read by one of the reader's checks that need nothing but the value: a wrong value is a
// problem and leaves the member as it was.
template <class T, class V>
Field<T> Value(const char* key, V T::*member,
               std::optional<V> (JsonReader::*read)(const nlohmann::json&, const std::string&)) {
  return {key,
          [member, read](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
            if (auto value = (r.*read)(v, at)) record.*member = *value;
          }};
}

template <class T>
Field<T> Bool(const char* key, bool T::*member) {
  return Value(key, member, &JsonReader::BoolValue);
}

template <class T>
Field<T> String(const char* key, std::string T::*member) {
  return Value(key, member, &JsonReader::StringValue);
}

// A vector of N floats (glm::vec2, vec3, vec4), each passing `check`.
template <class T, int N>
Field<T> Vec(const char* key, glm::vec<N, float> T::*member, Check check = AnyNumber()) {
  return {key, [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at,
                               T& record) {
            if (auto n = r.FloatsValue(v, at, N, check)) {
              for (int i = 0; i < N; ++i) (record.*member)[i] = (*n)[static_cast<std::size_t>(i)];
            }
          }};
}

// A pair of counts or prices: two whole numbers of at least 0 that fit an int.
template <class T>
Field<T> WholePair(const char* key, glm::ivec2 T::*member) {
  return Value(key, member, &JsonReader::WholePairValue);
}

template <class T>
Field<T> Color(const char* key, glm::vec4 T::*member) {
  return Value(key, member, &JsonReader::ColorValue);
}

// One of the names in `choices`, stored as the value it stands for.
template <class T, class V>
Field<T> Choice(const char* key, V T::*member, const std::map<std::string, V>& choices) {
  return {
      key,
      [member, &choices](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        const auto name = r.StringValue(v, at);
        if (!name) return;
        const auto found = choices.find(*name);
        if (found != choices.end()) {
          record.*member = found->second;
          return;
        }
        std::string known;
        for (const auto& [each, value] : choices) known += (known.empty() ? "" : ", ") + each;
        r.Problem(at, "\"" + name->substr(0, JsonReader::kMaxQuoted) + "\" is not one of " + known);
      }};
}

// A nested record read with its own field table (which must outlive the field).
template <class T, class M>
Field<T> Record(const char* key, M T::*member, const Fields<M>& fields) {
  return {key, [member, &fields](JsonReader& r, const nlohmann::json& v, const std::string& at,
                                 T& record) { r.Read(v, at, fields, record.*member); }};
}

// A key read by hand, for values with a shape of their own.
template <class T>
Field<T> Custom(const char* key, typename Field<T>::Read read) {
  return {key, std::move(read)};
}

}  // namespace field

// A JSON syntax error in plain words, the same for every reader: "not valid JSON at line 2, column
// 3: expected a key in quotes, found 'm'". Quoted text from the file is cut short.
std::string JsonSyntaxError(const nlohmann::json::parse_error& error);
// A number no double can hold, the same for every reader: "not valid JSON at line 2, column 9:
// the number 1e309 is too big". `text` is the document, to find the number's place in.
std::string JsonNumberTooBig(const std::string& text, const nlohmann::json::out_of_range& error);

// Reads a whole text file and hands it to `parse` under the file's name; a file that cannot be
// read is one problem naming it, with `what` saying which file it should have been.
bool LoadJsonFile(const std::string& path, const std::string& what,
                  const std::function<bool(const std::string& text, std::string& error)>& parse,
                  std::string& error);

}  // namespace sushi
