#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

// JSON read from outside (a level, a scenario, a save's text) in time linear in the text, with a
// bound on nesting: the readers recurse, and so does printing a value.
namespace sushi {

// What ParseJsonWithin does at the first value nested too deep: stop there, or read on to the end
// of the text (leaving out every such value), so that a syntax error after it is still found.
enum class WhenTooDeep { kStop, kReadOn };

// Parses a whole JSON text into `root` as the JSON library does, in time linear in the text
// whatever its shape, but keeps no value nested inside more than `maxDepth` arrays and objects
// (the root is inside none); gives false when there was such a value. Bad JSON throws the
// library's exceptions (parse_error; out_of_range for a number no double holds).
bool ParseJsonWithin(const std::string& text, std::size_t maxDepth, nlohmann::json& root,
                     WhenTooDeep whenTooDeep = WhenTooDeep::kStop);

}  // namespace sushi
