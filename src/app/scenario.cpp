#include "app/scenario.h"

#include <fmt/format.h>
#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sushi {

namespace {

using Json = nlohmann::json;

class Problems {
 public:
  explicit Problems(const std::string& name) : name_(name) {}
  void Add(const std::string& where, const std::string& what) {
    lines_.push_back(fmt::format("{}: {}: {}", name_, where, what));
  }
  bool Any() const { return !lines_.empty(); }
  std::string Text() const {
    std::string text;
    for (const auto& line : lines_) text += (text.empty() ? "" : "\n") + line;
    return text;
  }

 private:
  const std::string& name_;
  std::vector<std::string> lines_;
};

void ReadSeed(const Json& value, Scenario& scenario, Problems& problems) {
  // JSON parses every whole number of at least 0 as unsigned.
  if (!value.is_number_unsigned()) {
    problems.Add("$.seed", "expected a whole number of at least 0");
    return;
  }
  scenario.seed = value.get<std::uint64_t>();
}

void ReadStore(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_object()) {
    problems.Add("$.store", "expected an object of keys and numbers");
    return;
  }
  for (const auto& [key, entry] : value.items()) {
    const std::string where = fmt::format("$.store.{}", key);
    if (key.empty()) {
      problems.Add(where, "a key must not be empty");
    } else if (entry.is_number_float()) {
      scenario.store.push_back({key, entry.get<float>()});
    } else if (entry.is_number_integer()) {
      const auto wide = entry.is_number_unsigned()
                            ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                  entry.get<std::uint64_t>(), std::uint64_t{1} << 62))
                            : entry.get<std::int64_t>();
      if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        problems.Add(where, "integer out of range");
      } else {
        scenario.store.push_back({key, static_cast<int>(wide)});
      }
    } else {
      problems.Add(where, "expected a number");
    }
  }
}

void ReadInputEntry(const Json& value, const std::string& where, Scenario& scenario,
                    Problems& problems) {
  if (!value.is_object()) {
    problems.Add(where, "expected an object with \"at\" and \"stick\" or \"press\"");
    return;
  }
  Scenario::InputEntry entry;
  bool ok = true;
  for (const auto& [key, field] : value.items()) {
    const std::string at = where + "." + key;
    if (key == "at") {
      if (!field.is_number() || field.get<double>() < 0.0) {
        problems.Add(at, "expected a number of seconds of at least 0");
        ok = false;
      } else {
        entry.at = field.get<double>();
      }
    } else if (key == "stick") {
      const bool shaped =
          field.is_array() && field.size() == 2 && field[0].is_number() && field[1].is_number();
      if (!shaped) {
        problems.Add(at, "expected an array of two numbers");
        ok = false;
        continue;
      }
      const glm::vec2 stick(field[0].get<float>(), field[1].get<float>());
      if (std::abs(stick.x) > 1.0f || std::abs(stick.y) > 1.0f) {
        problems.Add(at, "each value must lie in -1..1");
        ok = false;
      }
      entry.stick = stick;
    } else if (key == "press") {
      if (!field.is_string() || field.get<std::string>().empty()) {
        problems.Add(at, "expected the name of a control");
        ok = false;
      } else {
        entry.press = field.get<std::string>();
      }
    } else {
      problems.Add(at, "unknown field");
      ok = false;
    }
  }
  if (!value.contains("at")) {
    problems.Add(where, "missing \"at\"");
    ok = false;
  }
  if (value.contains("stick") == value.contains("press")) {
    problems.Add(where, "needs exactly one of \"stick\" and \"press\"");
    ok = false;
  }
  if (ok) scenario.input.push_back(entry);
}

void ReadInput(const Json& value, Scenario& scenario, Problems& problems) {
  if (!value.is_array()) {
    problems.Add("$.input", "expected an array of input entries");
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    ReadInputEntry(value[i], fmt::format("$.input[{}]", i), scenario, problems);
  }
  std::stable_sort(scenario.input.begin(), scenario.input.end(),
                   [](const auto& a, const auto& b) { return a.at < b.at; });
}

}  // namespace

bool ParseScenario(const std::string& text, const std::string& name, Scenario& scenario,
                   std::string& error) {
  scenario = Scenario{};
  Problems problems(name);
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    problems.Add("$", fmt::format("not valid JSON ({})", e.what()));
    error = problems.Text();
    return false;
  }
  if (!root.is_object()) {
    problems.Add("$", "expected an object with \"seed\", \"store\" and \"input\"");
  } else {
    for (const auto& [key, value] : root.items()) {
      if (key == "seed") {
        ReadSeed(value, scenario, problems);
      } else if (key == "store") {
        ReadStore(value, scenario, problems);
      } else if (key == "input") {
        ReadInput(value, scenario, problems);
      } else {
        problems.Add("$." + key, "unknown field");
      }
    }
  }
  error = problems.Text();
  return !problems.Any();
}

bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = fmt::format("{}: cannot read the scenario file", path);
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return ParseScenario(text.str(), path, scenario, error);
}

}  // namespace sushi
