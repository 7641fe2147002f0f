#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sushi {

// One channel of 16-bit samples as a WAV file, to listen to what the game played.
struct WavFile {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;

  // Writes the file; returns an empty string, or what went wrong with the path named.
  std::string Write(const std::filesystem::path& path) const;
  // Reads a file Write wrote (one channel, 16 bits); false with `error` for any other.
  static bool Read(const std::filesystem::path& path, WavFile& wav, std::string& error);
};

}  // namespace sushi
