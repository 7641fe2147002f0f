#pragma once

// A screenshot read back for the screen tests, with the few measures they take of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/glm.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace sushi::testing {

// An RGB picture, top row first, colours 0..1.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  static Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (data == nullptr) return picture;
    picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width * picture.height * 3));
    stbi_image_free(data);
    return picture;
  }

  bool IsEmpty() const { return rgb.empty(); }

  glm::vec3 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  }

  // How many pixels of the box around `centre` (reaching `reach` pixels each way) pass `test`.
  int CountNear(glm::ivec2 centre, int reach, const std::function<bool(glm::vec3)>& test) const {
    int count = 0;
    for (int y = std::max(0, centre.y - reach); y <= std::min(height - 1, centre.y + reach); ++y) {
      for (int x = std::max(0, centre.x - reach); x <= std::min(width - 1, centre.x + reach); ++x) {
        if (test(At(x, y))) ++count;
      }
    }
    return count;
  }

  // The share of the pixels of the rectangle from `min` to `max` (the picture's pixels, rows
  // from the top) that pass `test`; 0 for a rectangle wholly off the picture.
  float ShareIn(glm::vec2 min, glm::vec2 max, const std::function<bool(glm::vec3)>& test) const {
    int count = 0;
    int all = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
      for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        ++all;
        if (test(At(x, y))) ++count;
      }
    }
    return all > 0 ? static_cast<float>(count) / static_cast<float>(all) : 0.0f;
  }

  std::map<std::uint32_t, int> Histogram() const {
    std::map<std::uint32_t, int> counts;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
      ++counts[(std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]];
    }
    return counts;
  }
};

// A fresh path in the system's temporary folder, unique to this process.
inline std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("sushi-screen-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace sushi::testing
