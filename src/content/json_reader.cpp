/*
 * Turns JSON text into checked C++ values and gathers what is wrong with it. The typed readers
 * share one path: they look the key up through Find, check the value's type and, for some, its
 * range or shape, then return it, or record a problem and return nothing. Problems collect in one
 * list in the order they are found, so reading goes on after a bad value, and the caller must look
 * at the list at the end.
 */
#include "content/json_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sushi {

// One entry reads file, path, reason, as in "level.json: $.customers.width: missing".
void JsonReader::Problem(const std::string& path, const std::string& what) {
  problems_.push_back(fmt::format("{}: {}: {}", fileName_, path, what));
}

bool JsonReader::Parse(const std::string& text, Json& root) {
  try {
    // A failed parse throws before the assignment, so `root` keeps its former content.
    root = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    Problem("$", fmt::format("not valid JSON ({})", e.what()));
    return false;
  }
}

// `text` is left as it was when the file does not open; an empty file counts as read.
bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream file(path);
  if (!file) return false;
  std::stringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

std::string JsonReader::Report() const {
  std::string text;
  // The line break goes before each entry but the first, so the report neither starts nor ends
  // with one.
  for (const auto& line : problems_) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The result points into `parent` and holds only while that document is unchanged. A parent that
// is not an object counts as lacking the key, while a key present with null is found and left to
// the caller's type check.
const JsonReader::Json* JsonReader::Find(const Json& parent, const std::string& key,
                                         const std::string& path, bool required) {
  if (parent.is_object()) {
    const auto found = parent.find(key);
    if (found != parent.end()) return &*found;
  }
  if (required) Problem(Join(path, key), "missing");
  return nullptr;
}

const JsonReader::Json* JsonReader::Object(const Json& parent, const std::string& key,
                                           const std::string& path, bool required) {
  const Json* value = Find(parent, key, path, required);
  if (value == nullptr) return nullptr;
  if (!value->is_object()) {
    Problem(Join(path, key), "expected an object");
    return nullptr;
  }
  return value;
}

// The fallback covers only a missing key: a value of the wrong type or range gives nothing even
// when there is one. The fallback itself is not checked against `min`.
std::optional<int> JsonReader::Int(const Json& parent, const std::string& key,
                                   const std::string& path, int min, std::optional<int> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  // A number written with a fraction, even 3.0, is stored as floating point and refused here.
  if (!value->is_number_integer()) {
    Problem(Join(path, key), "expected a whole number");
    return std::nullopt;
  }
  // Capping the unsigned value keeps the cast from wrapping: 18446744073709551615 would turn into
  // -1 and could pass a negative `min`. The cap, 1099511627776, is still above the largest int, so
  // the range check below refuses it.
  const auto wide = value->is_number_unsigned()
                        ? static_cast<long long>(std::min<unsigned long long>(
                              value->get<unsigned long long>(), 1ULL << 40))
                        : value->get<long long>();
  if (wide < min || wide > std::numeric_limits<int>::max()) {
    Problem(Join(path, key), fmt::format("must be a whole number of at least {}", min));
    return std::nullopt;
  }
  return static_cast<int>(wide);
}

std::optional<float> JsonReader::Float(const Json& parent, const std::string& key,
                                       const std::string& path, float min,
                                       std::optional<float> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  if (!value->is_number()) {
    Problem(Join(path, key), "expected a number");
    return std::nullopt;
  }
  // Whole numbers are accepted too; the limit is compared after rounding to float.
  const float number = value->get<float>();
  if (number < min) {
    Problem(Join(path, key), fmt::format("must be at least {}", min));
    return std::nullopt;
  }
  return number;
}

std::optional<std::string> JsonReader::String(const Json& parent, const std::string& key,
                                              const std::string& path,
                                              std::optional<std::string> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  if (!value->is_string()) {
    Problem(Join(path, key), "expected a text");
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<bool> JsonReader::Bool(const Json& parent, const std::string& key,
                                     const std::string& path, std::optional<bool> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) {
    Problem(Join(path, key), "expected true or false");
    return std::nullopt;
  }
  return value->get<bool>();
}

namespace {

// N comes from the caller's array, so one template serves pairs and triples. On failure `out` may
// be partly filled, and the callers then drop it.
template <int N>
bool ReadNumbers(const nlohmann::json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!value[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = value[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}

// Gives -1 for a character that is no hex digit, which the colour check relies on.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<glm::vec2> JsonReader::Vec2(const Json& parent, const std::string& key,
                                          const std::string& path,
                                          std::optional<glm::vec2> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  float n[2] = {};
  if (!ReadNumbers(*value, n)) {
    Problem(Join(path, key), "expected an array of two numbers");
    return std::nullopt;
  }
  return glm::vec2(n[0], n[1]);
}

std::optional<glm::vec3> JsonReader::Vec3(const Json& parent, const std::string& key,
                                          const std::string& path,
                                          std::optional<glm::vec3> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  float n[3] = {};
  if (!ReadNumbers(*value, n)) {
    Problem(Join(path, key), "expected an array of three numbers");
    return std::nullopt;
  }
  return glm::vec3(n[0], n[1], n[2]);
}

std::optional<glm::vec4> JsonReader::Color(const Json& parent, const std::string& key,
                                           const std::string& path,
                                           std::optional<glm::vec4> fallback) {
  const Json* value = Find(parent, key, path, !fallback.has_value());
  if (value == nullptr) return fallback;
  const std::string text = value->is_string() ? value->get<std::string>() : "";
  // The length is tested first, so the first character is read only when there is one.
  const bool shaped =
      (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; });
  if (!shaped) {
    Problem(Join(path, key), "expected a colour written #rrggbb or #rrggbbaa");
    return std::nullopt;
  }
  // Alpha starts at 1, so the six-digit form is opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Each pair of digits becomes one channel: "#ff8000" runs three times and gives 1, 128/255
  // (about 0.502) and 0, while nine characters run a fourth time for alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    channels[i] =
        static_cast<float>(HexDigit(text[1 + i * 2]) * 16 + HexDigit(text[2 + i * 2])) / 255.0f;
  }
  return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

void JsonReader::OnlyKeys(const Json& object, const std::string& path,
                          const std::vector<std::string>& known) {
  // A value that is not an object has no keys to judge; its type is for Object to report.
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      Problem(Join(path, key), "unknown field");
    }
  }
}

}  // namespace sushi
