#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

// The pixels of a drawn frame, top row first, four bytes (RGBA) a pixel.
class Screenshot {
 public:
  // Reads the frame just drawn (before the buffers are swapped) from the current context.
  static Screenshot Capture(glm::ivec2 size);

  // Writes a PNG; false, with `error` naming the file, when it cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

  glm::ivec2 size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  glm::ivec2 size_{0};
  std::vector<std::uint8_t> pixels_;
};

}  // namespace sushi
