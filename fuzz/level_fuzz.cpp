// Fuzzes the level reader: any text at all gives a level or a list of problems, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sushi::LevelData level;
  std::string error;
  const bool isRead = sushi::ParseLevelData(text, "level.json", level, error);
  // Exactly one of a level and a list of problems.
  if (isRead != error.empty()) __builtin_trap();
  return 0;
}
