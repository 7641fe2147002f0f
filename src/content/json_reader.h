#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sushi {

// Reads values out of a JSON document for the level data, collecting every problem with the
// file name and the JSON path of the place, instead of stopping at the first.
class JsonReader {
 public:
  using Json = nlohmann::json;

  explicit JsonReader(std::string fileName) : fileName_(std::move(fileName)) {}

  void Problem(const std::string& path, const std::string& what);
  // Parses a whole document; bad JSON is a problem at "$" and gives false.
  bool Parse(const std::string& text, Json& root);
  bool HasProblems() const { return !problems_.empty(); }
  std::string Report() const;

  // Each reader takes the object, the key and the object's own path; a missing optional key
  // keeps `fallback`, a missing required one is a problem.
  const Json* Object(const Json& parent, const std::string& key, const std::string& path,
                     bool required = true);
  std::optional<int> Int(const Json& parent, const std::string& key, const std::string& path,
                         int min, std::optional<int> fallback = std::nullopt);
  std::optional<float> Float(const Json& parent, const std::string& key, const std::string& path,
                             float min, std::optional<float> fallback = std::nullopt);
  std::optional<std::string> String(const Json& parent, const std::string& key,
                                    const std::string& path,
                                    std::optional<std::string> fallback = std::nullopt);
  std::optional<bool> Bool(const Json& parent, const std::string& key, const std::string& path,
                           std::optional<bool> fallback = std::nullopt);
  std::optional<glm::vec2> Vec2(const Json& parent, const std::string& key, const std::string& path,
                                std::optional<glm::vec2> fallback = std::nullopt);
  std::optional<glm::vec3> Vec3(const Json& parent, const std::string& key, const std::string& path,
                                std::optional<glm::vec3> fallback = std::nullopt);
  // "#rrggbb" or "#rrggbbaa".
  std::optional<glm::vec4> Color(const Json& parent, const std::string& key,
                                 const std::string& path,
                                 std::optional<glm::vec4> fallback = std::nullopt);
  // Reports the keys of `object` that are not in `known` (a typo would otherwise be ignored).
  void OnlyKeys(const Json& object, const std::string& path, const std::vector<std::string>& known);

  static std::string Join(const std::string& path, const std::string& key) {
    return path + "." + key;
  }

 private:
  const Json* Find(const Json& parent, const std::string& key, const std::string& path,
                   bool required);

  std::string fileName_;
  std::vector<std::string> problems_;
};

// Reads a whole text file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace sushi
