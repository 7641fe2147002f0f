#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "render/font.h"
#include "render/scene_draw_list.h"
#include "render/scene_renderer.h"
#include "render/ui_draw_list.h"
#include "render/ui_renderer.h"

namespace sushi {

class Engine;

// What drawing one frame took.
struct FrameStats {
  int drawCalls = 0;
  std::size_t meshInstances = 0;  // those in the camera's view
};

// Draws a frame of the game: the active scene from its main camera, the world canvases in it,
// then the screen canvases on top.
class Renderer {
 public:
  // Needs a current GL context. Null when a shader or the font cannot be loaded, with `error`
  // saying which and why. An empty font path takes the system font.
  static std::unique_ptr<Renderer> Create(const std::string& fontPath, std::string& error);
  // The same with a font already loaded (checked before any window opens).
  static std::unique_ptr<Renderer> Create(std::unique_ptr<Font> font, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  FrameStats Draw(Engine& engine, glm::ivec2 framebufferSize);

  const Font& font() const { return *font_; }
  const SceneDrawList& drawList() const { return drawList_; }
  const UiDrawList& uiList() const { return uiList_; }

 private:
  Renderer() = default;

  std::unique_ptr<Font> font_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  SceneDrawList drawList_;
  UiDrawList uiList_;
  double poseSeconds_ = 0.0;
  bool isUnderwater_ = false;
};

}  // namespace sushi
