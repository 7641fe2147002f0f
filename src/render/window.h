#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

struct GLFWwindow;

namespace sushi {

// The game's one window with its OpenGL 3.3 core context. Turns the window's mouse and keys into
// the engine's input, toggles fullscreen with F11, asks to close on Escape, and tells when the
// game should pause (minimised or out of focus).
class Window {
 public:
  struct Settings {
    glm::ivec2 size{540, 960};
    std::string title = "Sushi Dive";
    bool isFullscreen = false;
    bool hasVsync = true;
    int samples = 4;  // multisampling; 0 or 1 for none
  };

  // Null when no window can be opened (no display, no GL 3.3); `error` then says why.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending window events and hands what the player did to `input` (pointer events,
  // keys, the window size).
  void PollEvents(Input& input);
  // Sleeps until something happens to the window (used while paused).
  void WaitEvents();
  void SwapBuffers();

  bool ShouldClose() const;
  // Minimised, or another window has the focus.
  bool IsPaused() const { return isIconified_ || !isFocused_; }
  void ToggleFullscreen();

  // The drawable size in pixels, and the window size in the units pointer events come in.
  glm::ivec2 framebufferSize() const;
  glm::ivec2 windowSize() const;
  // The seconds since the window opened, from the system's monotonic clock.
  double Seconds() const;
  // Whether GL draws on the CPU (Mesa's llvmpipe and kin), where multisampling costs too much.
  bool IsSoftwareRenderer() const;

 private:
  Window() = default;
  static void OnKey(GLFWwindow* handle, int key, int scancode, int action, int mods);
  static void OnMouseButton(GLFWwindow* handle, int button, int action, int mods);
  static void OnCursor(GLFWwindow* handle, double x, double y);
  static void OnFocus(GLFWwindow* handle, int focused);
  static void OnIconify(GLFWwindow* handle, int iconified);
  static Window& From(GLFWwindow* handle);

  GLFWwindow* handle_ = nullptr;
  std::vector<PointerEvent> pendingPointers_;
  std::vector<std::pair<Key, bool>> pendingKeys_;
  glm::vec2 cursor_{0.0f};
  bool isPointerDown_ = false;
  bool isFocused_ = true;
  bool isIconified_ = false;
  bool isFullscreen_ = false;
  glm::ivec2 windowedPosition_{0};
  glm::ivec2 windowedSize_{540, 960};
};

}  // namespace sushi
