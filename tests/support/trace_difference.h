#pragma once

#include <algorithm>
#include <sstream>
#include <string>

namespace sushi::testing {

// Where two traces part, for a failure message that says where: the first line that differs,
// each side under its name ("window", "replay").
inline std::string FirstDifferentLine(const std::string& a, const std::string& b,
                                      const std::string& nameA, const std::string& nameB) {
  std::istringstream first(a);
  std::istringstream second(b);
  std::string lineA;
  std::string lineB;
  const std::size_t width = std::max(nameA.size(), nameB.size()) + 2;
  const auto label = [width](const std::string& name) {
    return name + ":" + std::string(width - name.size() - 1, ' ');
  };
  for (int line = 1;; ++line) {
    const bool hasA = static_cast<bool>(std::getline(first, lineA));
    const bool hasB = static_cast<bool>(std::getline(second, lineB));
    if (!hasA && !hasB) return "the traces differ only in their last line's end";
    if (lineA != lineB || hasA != hasB) {
      return "line " + std::to_string(line) + ":\n  " + label(nameA) + (hasA ? lineA : "(none)") +
             "\n  " + label(nameB) + (hasB ? lineB : "(none)");
    }
  }
}

}  // namespace sushi::testing
