/*
 * Opens a GLFW window with an OpenGL 3.3 core context and turns GLFW's callbacks into the engine's
 * input. Each callback finds its Window through the user pointer; the input ones append to two
 * queues, which PollEvents empties into Input, so the engine sees nothing between two polls. The
 * button, cursor and focus callbacks share the held state of the mouse button, which keeps every
 * Move between a Down and its Up. GLFW itself starts once and outlives the single windows.
 */
#include "render/window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <fmt/format.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "render/gl_api.h"

namespace sushi {

namespace {

// GLFW reports errors through a callback; the last one explains a failed open.
std::string& LastGlfwError() {
  static std::string message;
  return message;
}

void OnGlfwError(int /*code*/, const char* description) {
  LastGlfwError() = description;
}

// GLFW lives as long as the process: windows come and go (the screen tests open many), but the
// connection to the display stays, so the display server never resets between two of them.
bool InitGlfwOnce() {
  // Stays false when glfwInit fails, so a later Open tries again.
  static bool isReady = false;
  if (isReady) return true;
  // Set before glfwInit, which GLFW allows, so that the reason for a failed start is recorded too.
  glfwSetErrorCallback(OnGlfwError);
  if (glfwInit() != GLFW_TRUE) return false;
  std::atexit(glfwTerminate);
  isReady = true;
  return true;
}

// The keys the game reads, by GLFW's key codes.
std::optional<Key> KeyOf(int glfwKey) {
  static constexpr std::pair<int, Key> kKeys[] = {
      {GLFW_KEY_UP, Key::Up},       {GLFW_KEY_DOWN, Key::Down}, {GLFW_KEY_LEFT, Key::Left},
      {GLFW_KEY_RIGHT, Key::Right}, {GLFW_KEY_W, Key::W},       {GLFW_KEY_A, Key::A},
      {GLFW_KEY_S, Key::S},         {GLFW_KEY_D, Key::D},
  };
  for (const auto& [code, key] : kKeys) {
    if (code == glfwKey) return key;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  // Drops the text of an earlier failure, which would otherwise be given as the reason for this
  // one.
  LastGlfwError().clear();
  if (!InitGlfwOnce()) {
    error = fmt::format("no display to open the game's window on ({})", LastGlfwError());
    return nullptr;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  // One sample is the same as none, so 1 becomes 0 while 4 stays 4.
  glfwWindowHint(GLFW_SAMPLES, settings.samples > 1 ? settings.samples : 0);
  std::unique_ptr<Window> window(new Window());
  window->windowedSize_ = settings.size;
  window->handle_ =
      glfwCreateWindow(settings.size.x, settings.size.y, settings.title.c_str(), nullptr, nullptr);
  // Returning here destroys a Window whose handle is still null, which is why the destructor
  // checks it.
  if (window->handle_ == nullptr) {
    error = fmt::format("the game's window cannot be opened with OpenGL 3.3 ({})", LastGlfwError());
    return nullptr;
  }
  GLFWwindow* handle = window->handle_;
  // Must come before the callbacks are set, because From dereferences this pointer unchecked. The
  // Window is on the heap, so its address holds when the unique_ptr is handed to the caller.
  glfwSetWindowUserPointer(handle, window.get());
  glfwMakeContextCurrent(handle);
  // Acts on the current context, so it has to follow glfwMakeContextCurrent.
  glfwSwapInterval(settings.hasVsync ? 1 : 0);
  glfwSetKeyCallback(handle, OnKey);
  glfwSetMouseButtonCallback(handle, OnMouseButton);
  glfwSetCursorPosCallback(handle, OnCursor);
  glfwSetWindowFocusCallback(handle, OnFocus);
  glfwSetWindowIconifyCallback(handle, OnIconify);
  if (settings.isFullscreen) window->ToggleFullscreen();
  return window;
}

Window::~Window() {
  if (handle_ != nullptr) glfwDestroyWindow(handle_);
}

Window& Window::From(GLFWwindow* handle) {
  return *static_cast<Window*>(glfwGetWindowUserPointer(handle));
}

void Window::PollEvents(Input& input) {
  // Runs the callbacks before it returns, so the queues below already hold this poll's events,
  // plus those gathered in WaitEvents. Order is kept within each queue, but not between pointers
  // and keys.
  glfwPollEvents();
  for (const PointerEvent& event : pendingPointers_) input.PushPointer(event);
  pendingPointers_.clear();
  for (const auto& [key, isDown] : pendingKeys_) input.SetKey(key, isDown);
  pendingKeys_.clear();
  input.SetScreenSize(glm::vec2(windowSize()));
}

void Window::WaitEvents() {
  // Returns after a quarter of a second even without an event, so a paused loop still comes round
  // regularly.
  glfwWaitEventsTimeout(0.25);
}

void Window::SwapBuffers() {
  glfwSwapBuffers(handle_);
}

bool Window::ShouldClose() const {
  return glfwWindowShouldClose(handle_) == GLFW_TRUE;
}

void Window::ToggleFullscreen() {
  if (isFullscreen_) {
    glfwSetWindowMonitor(handle_, nullptr, windowedPosition_.x, windowedPosition_.y,
                         windowedSize_.x, windowedSize_.y, GLFW_DONT_CARE);
    isFullscreen_ = false;
    return;
  }
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
  // Without a monitor or its video mode the window stays as it is, and isFullscreen_ stays false.
  if (mode == nullptr) return;
  // Read before the switch: afterwards these calls would report the fullscreen placement, and
  // there would be no way back to the old one.
  glfwGetWindowPos(handle_, &windowedPosition_.x, &windowedPosition_.y);
  glfwGetWindowSize(handle_, &windowedSize_.x, &windowedSize_.y);
  glfwSetWindowMonitor(handle_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  isFullscreen_ = true;
}

glm::ivec2 Window::framebufferSize() const {
  glm::ivec2 size{0};
  glfwGetFramebufferSize(handle_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size{0};
  glfwGetWindowSize(handle_, &size.x, &size.y);
  return size;
}

double Window::Seconds() const {
  // GLFW's timer starts at glfwInit, not at each window, so use differences between two readings.
  return glfwGetTime();
}

bool Window::IsSoftwareRenderer() const {
  // Needs this window's context to be current; a null answer counts as hardware.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return false;
  const std::string name(renderer);
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

void Window::OnKey(GLFWwindow* handle, int glfwKey, int /*scancode*/, int action, int /*mods*/) {
  Window& window = From(handle);
  if (action == GLFW_PRESS && glfwKey == GLFW_KEY_ESCAPE) {
    glfwSetWindowShouldClose(handle, GLFW_TRUE);
    return;
  }
  if (action == GLFW_PRESS && glfwKey == GLFW_KEY_F11) {
    window.ToggleFullscreen();
    return;
  }
  const std::optional<Key> key = KeyOf(glfwKey);
  // Auto-repeat is dropped, so holding a key queues one true and, on release, one false.
  if (key && action != GLFW_REPEAT) window.pendingKeys_.emplace_back(*key, action == GLFW_PRESS);
}

void Window::OnMouseButton(GLFWwindow* handle, int button, int action, int /*mods*/) {
  Window& window = From(handle);
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0.0;
  double y = 0.0;
  // The button callback carries no position, so the cursor is asked for here.
  glfwGetCursorPos(handle, &x, &y);
  window.cursor_ = {static_cast<float>(x), static_cast<float>(y)};
  const bool isDown = action == GLFW_PRESS;
  // Drops a change that is already known. Press, then lose the focus: OnFocus queues the Up, and
  // the release that follows finds false equal to false and adds no second Up.
  if (isDown == window.isPointerDown_) return;
  window.isPointerDown_ = isDown;
  window.pendingPointers_.push_back(
      {isDown ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, window.cursor_});
}

void Window::OnCursor(GLFWwindow* handle, double x, double y) {
  Window& window = From(handle);
  window.cursor_ = {static_cast<float>(x), static_cast<float>(y)};
  // Like a finger: only a held pointer moves.
  if (window.isPointerDown_) {
    window.pendingPointers_.push_back({PointerEvent::Type::Move, 0, window.cursor_});
  }
}

void Window::OnFocus(GLFWwindow* handle, int focused) {
  Window& window = From(handle);
  window.isFocused_ = focused == GLFW_TRUE;
  if (window.isFocused_) return;
  // Nothing stays held while the game is away: the stick and the keys let go.
  if (window.isPointerDown_) {
    window.isPointerDown_ = false;
    window.pendingPointers_.push_back({PointerEvent::Type::Up, 0, window.cursor_});
  }
  // Releases every key, held or not, since held keys are not tracked here. This relies on the Key
  // values running from 0 up to Count.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    window.pendingKeys_.emplace_back(static_cast<Key>(k), false);
  }
}

void Window::OnIconify(GLFWwindow* handle, int iconified) {
  From(handle).isIconified_ = iconified == GLFW_TRUE;
}

}  // namespace sushi
