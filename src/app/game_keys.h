#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sushi {

class LevelData;

// The keys of the save the game reads, each with the kind of number it reads there, taken from
// the game's own names for them; the patterned ones for the level's payment fields and tutorial
// steps. What a scenario's `store` may hold.
class GameKeys {
 public:
  explicit GameKeys(const LevelData& level);

  // What is wrong with writing `value` under `key`; empty when the game reads it so.
  std::string Problem(const std::string& key, const std::variant<int, float>& value) const;
  // Every key the game reads for the level, in the order of their names, with whether it reads a
  // float there.
  void ForEachKey(const std::function<void(const std::string& key, bool isFloat)>& visit) const {
    for (const auto& [key, isFloat] : kinds_) visit(key, isFloat);
  }

 private:
  // `listed`: named one by one in a message (the patterned keys are named by their pattern).
  void Add(std::string_view key, bool isFloat, bool listed = true);
  std::string Unknown(const std::string& key) const;
  std::string FieldIds() const;
  std::string Steps() const;

  std::map<std::string, bool, std::less<>> kinds_;  // true: a float
  std::vector<std::string> listed_;                 // in the order added
  std::vector<int> fieldIds_;
  int steps_ = 0;
};

}  // namespace sushi
