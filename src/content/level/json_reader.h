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
  // What the number counts ("seconds", "world units"), where the range implies it; for the
  // format page.
  const char* unit = "";

  bool Passes(double value) const;
  // "at least 0", "above 0", "between -360 and 360"; empty for any number.
  std::string Describe() const;
  // The same as the format page writes it: "at least 0", "above 0, at most 5000", "0 to 600".
  std::string Range() const;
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

// What the format page says of one key, as its field reads it: the unit and range its check
// gives, the default that a record keeps when the key is left out, and for a key holding a
// record (or an array of them) that record's keys.
struct FieldPage {
  std::string key;
  std::string unit;
  std::string range;
  // "required", the default as the page writes it, or empty where the table cannot write it (a
  // model, a list of records).
  std::string byDefault;
  std::vector<FieldPage> parts;
};

// Values as the format page writes them: numbers in their shortest form, vectors "[0.2, 0.2]",
// colours "#rrggbb" (with "aa" when not opaque), an empty text "none".
std::string PageText(int value);
std::string PageText(float value);
std::string PageText(bool value);
std::string PageText(const std::string& value);
std::string PageText(const char* value);  // not taken for a bool
std::string PageText(glm::ivec2 value);
std::string PageText(const float* values, int count);
template <int N>
std::string PageText(glm::vec<N, float> value) {
  return PageText(&value[0], N);
}
// A list: "none" when empty; a list with entries by default is not written (empty).
template <class V>
std::string PageText(const std::vector<V>& list) {
  return list.empty() ? "none" : "";
}
std::string ColorText(glm::vec4 color);
// A colour handed to Field::Shows, which writes it as a colour, not as four numbers.
struct ShownColor {
  glm::vec4 rgba;
};
inline std::string PageText(ShownColor color) {
  return ColorText(color.rgba);
}

class JsonReader;

template <class T>
struct Field;
// A record's field table: the keys it allows and how each is read, written once.
template <class T>
using Fields = std::vector<Field<T>>;

// The format page's view of a field table: each field's page, its default taken from `record`.
template <class FieldList, class T>
std::vector<FieldPage> PageOf(const FieldList& fields, const T& record) {
  std::vector<FieldPage> page;
  for (const auto& field : fields) page.push_back(field.Page(record));
  return page;
}

// One key of a record: how its value is read into the record `T`. A key left out keeps the
// record's own default, unless the field is required. The field makers also give what the format
// page says of the key (see FieldPage).
template <class T>
struct Field {
  using Read = std::function<void(JsonReader&, const nlohmann::json& value, const std::string& path,
                                  T& record)>;
  std::string key;
  Read read;
  bool required = false;
  // The key's unit, range and default as the page writes them, from a record's values, and the
  // keys of a record it holds; set by the makers, amended by Unit, Shows and Holds. Kept in one
  // slot, so that a table stays small for the reader, which goes through it for every key.
  std::function<FieldPage(const T&)> page;

  Field Required() const {
    Field copy = *this;
    copy.required = true;
    return copy;
  }
  // A unit only the table line can say.
  Field Unit(std::string text) const {
    return Amended([text](FieldPage& made, const T&) { made.unit = text; });
  }
  // For a field read by hand: what its reader checks, and the value it fills (`get` gives it
  // from a record), so that the page can be checked against them.
  template <class Get>
  Field Shows(Get get, Check check = AnyNumber()) const {
    return Amended([get, unit = std::string(check.unit), range = check.Range()](FieldPage& made,
                                                                                const T& record) {
      made.unit = unit;
      made.range = range;
      made.byDefault = PageText(get(record));
    });
  }
  // For a field read by hand that holds a record, or an array of them, read with `fields`: their
  // keys, with the defaults of a record of their own.
  template <class FieldList>
  Field Holds(const FieldList& fields) const {
    return Amended([&fields](FieldPage& made, const T&) {
      made.parts = PageOf(fields, typename FieldList::value_type::Record{});
    });
  }
  // The same for a record whose table its own file keeps: `keys` gives them.
  Field HoldsPage(std::vector<FieldPage> (*keys)()) const {
    return Amended([keys](FieldPage& made, const T&) { made.parts = keys(); });
  }

  FieldPage Page(const T& record) const {
    FieldPage made = page ? page(record) : FieldPage{};
    made.key = key;
    if (required) made.byDefault = "required";
    return made;
  }
  // The record type, for tables of records held by hand.
  using Record = T;

 private:
  template <class Change>
  Field Amended(Change change) const {
    Field copy = *this;
    copy.page = [before = page, change](const T& record) {
      FieldPage made = before ? before(record) : FieldPage{};
      change(made, record);
      return made;
    };
    return copy;
  }
};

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

// Field makers: each reads one key into a member of the record, checked, and gives the page its
// unit and range (from the check) and the member's default.
namespace field {

// A field of `key` read by `read` into `member`, whose default `show` writes, with its unit and
// range.
template <class T, class V, class Show>
Field<T> Shown(const char* key, V T::*member, typename Field<T>::Read read, Show show,
               std::string unit = "", std::string range = "") {
  Field<T> made{key, std::move(read)};
  made.page = [member, show, unit = std::move(unit), range = std::move(range)](const T& record) {
    return FieldPage{"", unit, range, show(record.*member), {}};
  };
  return made;
}

// A check's range after `prefix` ("whole, ", "each "), or `none` for any number.
inline std::string RangeOf(const Check& check, const std::string& prefix, std::string none = "") {
  const std::string range = check.Range();
  return range.empty() ? none : prefix + range;
}

template <class T>
Field<T> Int(const char* key, int T::*member, Check check = AnyNumber()) {
  return Shown(
      key, member,
      [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        if (auto n = r.IntValue(v, at, check)) record.*member = *n;
      },
      [](int value) { return PageText(value); }, check.unit, RangeOf(check, "whole, ", "whole"));
}

template <class T>
Field<T> Float(const char* key, float T::*member, Check check = AnyNumber()) {
  return Shown(
      key, member,
      [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        if (auto n = r.FloatValue(v, at, check)) record.*member = *n;
      },
      [](float value) { return PageText(value); }, check.unit, check.Range());
}

// A key read by one of the reader's checks that need nothing but the value: a wrong value is a
// problem and leaves the member as it was.
template <class T, class V>
Field<T> Value(const char* key, V T::*member,
               std::optional<V> (JsonReader::*read)(const nlohmann::json&, const std::string&)) {
  return Shown(
      key, member,
      [member, read](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        if (auto value = (r.*read)(v, at)) record.*member = *value;
      },
      [](const V& value) { return PageText(value); });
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
  return Shown(
      key, member,
      [member, check](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        if (auto n = r.FloatsValue(v, at, N, check)) {
          for (int i = 0; i < N; ++i) (record.*member)[i] = (*n)[static_cast<std::size_t>(i)];
        }
      },
      [](glm::vec<N, float> value) { return PageText(value); }, check.unit,
      RangeOf(check, "each "));
}

// A pair of counts or prices: two whole numbers of at least 0 that fit an int.
template <class T>
Field<T> WholePair(const char* key, glm::ivec2 T::*member) {
  return Value(key, member, &JsonReader::WholePairValue);
}

template <class T>
Field<T> Color(const char* key, glm::vec4 T::*member) {
  return Shown(
      key, member,
      [member](JsonReader& r, const nlohmann::json& v, const std::string& at, T& record) {
        if (auto color = r.ColorValue(v, at)) record.*member = *color;
      },
      [](glm::vec4 color) { return ColorText(color); });
}

// One of the names in `choices`, stored as the value it stands for.
template <class T, class V>
Field<T> Choice(const char* key, V T::*member, const std::map<std::string, V>& choices) {
  return Shown(
      key, member,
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
      },
      [&choices](const V& value) {
        for (const auto& [name, each] : choices) {
          if (each == value) return name;
        }
        return std::string();
      });
}

// A nested record read with its own field table (which must outlive the field).
template <class T, class M>
Field<T> Record(const char* key, M T::*member, const Fields<M>& fields) {
  Field<T> made{key,
                [member, &fields](JsonReader& r, const nlohmann::json& v, const std::string& at,
                                  T& record) { r.Read(v, at, fields, record.*member); }};
  made.page = [member, &fields](const T& record) {
    return FieldPage{"", "", "", "", PageOf(fields, record.*member)};
  };
  return made;
}

// A key read by hand, for values with a shape of their own.
template <class T>
Field<T> Custom(const char* key, typename Field<T>::Read read) {
  return {key, std::move(read)};
}

// A field of the record `M` held in the member `member` of `T`, read and shown there.
template <class T, class M>
Field<T> Within(M T::*member, const Field<M>& inner) {
  Field<T> made{inner.key, nullptr, inner.required};
  if (inner.read) {
    made.read = [member, read = inner.read](JsonReader& r, const nlohmann::json& v,
                                            const std::string& at,
                                            T& record) { read(r, v, at, record.*member); };
  }
  made.page = [member, inner](const T& record) { return inner.Page(record.*member); };
  return made;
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
