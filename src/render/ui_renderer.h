#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/shader.h"
#include "render/ui_draw_list.h"

namespace sushi {

class Font;

// Draws UI quads in one call per list: rectangles, vector icons and distance-field text, all
// from one shader and the font's atlas, with fills and antialiased edges worked out per pixel.
class UiRenderer {
 public:
  // Needs a current GL context; uploads the font's atlas. Null with `error` when the shader fails.
  static std::unique_ptr<UiRenderer> Create(const Font& font, std::string& error);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // The screen list over everything, in window pixels (`screenSize` of the input).
  int DrawScreen(const std::vector<UiVertex>& vertices, glm::vec2 screenSize);
  // A world list inside the scene: hidden behind what stands in front of it, on top of what it
  // lies on.
  int DrawWorld(const std::vector<UiVertex>& vertices, const glm::mat4& viewProjection);

 private:
  explicit UiRenderer(std::unique_ptr<Shader> shader) : shader_(std::move(shader)) {}
  int Draw(const std::vector<UiVertex>& vertices, const glm::mat4& projection);
  void GrowIndices(std::size_t quads);

  std::unique_ptr<Shader> shader_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned atlas_ = 0;
  std::size_t indexedQuads_ = 0;
};

}  // namespace sushi
