#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenVisibilityChangeEvent;

namespace sushi {

// The page's canvas as the game's screen in the browser build: its WebGL2 context, a drawing
// buffer that follows the canvas's size on the page times the device pixel ratio, and what the
// player does on it (touches, and the mouse and keys of a desktop browser) turned into the
// engine's input in drawing-buffer pixels, origin at the top left. Touches are read through the
// browser's own touch events, one pointer per finger. Browser build only.
class WebCanvas {
 public:
  // Called with true when the tab is hidden and with false when it is shown again.
  using VisibilityListener = std::function<void(bool isHidden)>;
  // Called with true when the browser takes the WebGL context away (a phone reclaiming the GPU)
  // and with false when it gives a new one back: every GL object has to be made again then.
  using ContextListener = std::function<void(bool isLost)>;

  // Opens the canvas that `selector` (a CSS selector such as "#canvas") names and makes its
  // WebGL2 context current. Null when there is no such canvas or no WebGL2; `error` says which.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Matches the drawing buffer to the canvas's size on the page, then hands what the player did
  // since the last call to `input` (pointer events, keys, the screen size).
  void PollEvents(Input& input);
  glm::ivec2 drawingSize() const { return drawingSize_; }
  bool IsHidden() const { return isHidden_; }
  void SetVisibilityListener(VisibilityListener listener) { onVisibility_ = std::move(listener); }
  bool IsContextLost() const { return isContextLost_; }
  void SetContextListener(ContextListener listener) { onContext_ = std::move(listener); }

 private:
  explicit WebCanvas(std::string selector) : selector_(std::move(selector)) {}
  // The browser's callbacks; each returns whether the page's default handling is to be skipped.
  static int OnTouch(int eventType, const EmscriptenTouchEvent* event, void* canvas);
  static int OnMouse(int eventType, const EmscriptenMouseEvent* event, void* canvas);
  static int OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* canvas);
  static int OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                          void* canvas);
  static int OnContext(int eventType, const void* reserved, void* canvas);
  // Sends the page's touch, mouse, key, visibility and context events to `owner`; null takes
  // them back (before the canvas goes).
  void Route(WebCanvas* owner);
  void PushPointer(PointerEvent::Type type, int id, glm::vec2 cssPosition);
  void FollowPageSize();
  // Lets go of every held finger, button and key (the tab went away while they were held).
  void ReleaseAll();

  std::string selector_;
  int context_ = 0;
  glm::ivec2 drawingSize_{0};
  float pixelsPerCssPixel_ = 1.0f;
  std::vector<PointerEvent> pendingPointers_;
  std::vector<std::pair<Key, bool>> pendingKeys_;
  std::vector<int> heldPointers_;
  std::vector<Key> heldKeys_;
  bool isHidden_ = false;
  bool isContextLost_ = false;
  VisibilityListener onVisibility_;
  ContextListener onContext_;
};

}  // namespace sushi
