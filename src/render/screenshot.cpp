/*
 * Reads the back buffer into memory, turns it upright, makes it opaque and can save it as a PNG.
 * It also compiles in the stb writer's implementation, which only one source file of a program may
 * do.
 */
#include "render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <fmt/format.h>

#include <algorithm>

#include "render/gl_api.h"

namespace sushi {

Screenshot Screenshot::Capture(glm::ivec2 size) {
  Screenshot shot;
  shot.size_ = glm::max(size, glm::ivec2(0));
  const auto rowBytes = static_cast<std::size_t>(shot.size_.x) * 4;
  shot.pixels_.assign(rowBytes * static_cast<std::size_t>(shot.size_.y), 0);
  // A zero or negative size ends here with no pixels and no GL call, and WritePng later refuses
  // it.
  if (shot.pixels_.empty()) return shot;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, shot.size_.x, shot.size_.y, GL_RGBA, GL_UNSIGNED_BYTE, shot.pixels_.data());
  // GL counts rows from the bottom; images from the top.
  for (int y = 0; y < shot.size_.y / 2; ++y) {
    // Height 5 swaps rows 0 and 4, then 1 and 3; row 2 stays put.
    auto top = shot.pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y;
    auto bottom =
        shot.pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (shot.size_.y - 1 - y);
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
  }
  // The frame is opaque whatever the blending left in the alpha channel.
  for (std::size_t i = 3; i < shot.pixels_.size(); i += 4) shot.pixels_[i] = 255;
  return shot;
}

bool Screenshot::WritePng(const std::string& path, std::string& error) const {
  if (size_.x <= 0 || size_.y <= 0 ||
      stbi_write_png(path.c_str(), size_.x, size_.y, 4, pixels_.data(), size_.x * 4) == 0) {
    error = fmt::format("the screenshot cannot be written to \"{}\"", path);
    return false;
  }
  return true;
}

}  // namespace sushi
