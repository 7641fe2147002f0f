#include "render/web_canvas.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace sushi {

namespace {

// Touch identifiers start at 0 in most browsers; the mouse is pointer 0, as in the window.
constexpr int kFirstTouchId = 1;
constexpr int kMouseId = 0;

struct KeyName {
  const char* code;
  Key key;
};
constexpr KeyName kKeys[] = {
    {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right}, {"KeyW", Key::W},         {"KeyA", Key::A},
    {"KeyS", Key::S},           {"KeyD", Key::D},
};

// Whether the browser draws WebGL2 on the CPU (SwiftShader, llvmpipe), where multisampling would
// cost the frame rate. Asked on a canvas of its own, which is let go at once.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, IsSoftwareWebGl, (), {
  try {
    var gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) return 0;
    var info = gl.getExtension("WEBGL_debug_renderer_info");
    var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return /swiftshader|llvmpipe|software/i.test(name) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

bool KeyOf(const char* code, Key& key) {
  for (const KeyName& name : kKeys) {
    if (std::strcmp(name.code, code) == 0) {
      key = name.key;
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
  std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector));
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the page never shows through the game
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = IsSoftwareWebGl() ? EM_FALSE : EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (context <= 0) {
    error = fmt::format("this browser cannot draw the game: no WebGL2 on canvas \"{}\" ({})",
                        selector, static_cast<int>(context));
    return nullptr;
  }
  canvas->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  canvas->FollowPageSize();
  canvas->Route(canvas.get());
  return canvas;
}

WebCanvas::~WebCanvas() {
  Route(nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::Route(WebCanvas* owner) {
  const char* target = selector_.c_str();
  const auto touch = owner != nullptr ? OnTouch : nullptr;
  const auto mouse = owner != nullptr ? OnMouse : nullptr;
  const auto key = owner != nullptr ? OnKey : nullptr;
  const auto visibility = owner != nullptr ? OnVisibility : nullptr;
  const auto context = owner != nullptr ? OnContext : nullptr;
  emscripten_set_touchstart_callback(target, owner, EM_FALSE, touch);
  emscripten_set_touchmove_callback(target, owner, EM_FALSE, touch);
  emscripten_set_touchend_callback(target, owner, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(target, owner, EM_FALSE, touch);
  emscripten_set_mousedown_callback(target, owner, EM_FALSE, mouse);
  emscripten_set_mousemove_callback(target, owner, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(target, owner, EM_FALSE, mouse);
  emscripten_set_mouseleave_callback(target, owner, EM_FALSE, mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_FALSE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, owner, EM_FALSE, key);
  emscripten_set_visibilitychange_callback(owner, EM_FALSE, visibility);
  emscripten_set_webglcontextlost_callback(target, owner, EM_FALSE, context);
  emscripten_set_webglcontextrestored_callback(target, owner, EM_FALSE, context);
}

void WebCanvas::PollEvents(Input& input) {
  FollowPageSize();
  for (const PointerEvent& event : pendingPointers_) input.PushPointer(event);
  pendingPointers_.clear();
  for (const auto& [key, isDown] : pendingKeys_) input.SetKey(key, isDown);
  pendingKeys_.clear();
  input.SetScreenSize(glm::vec2(drawingSize_));
}

// The canvas is laid out by the page (the whole screen); its drawing buffer is made to match
// that size in device pixels, so the game is sharp on a phone's dense screen.
void WebCanvas::FollowPageSize() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
  const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                        std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
  pixelsPerCssPixel_ = static_cast<float>(ratio);
  if (size == drawingSize_) return;
  emscripten_set_canvas_element_size(selector_.c_str(), size.x, size.y);
  drawingSize_ = size;
}

void WebCanvas::PushPointer(PointerEvent::Type type, int id, glm::vec2 cssPosition) {
  const auto held = std::find(heldPointers_.begin(), heldPointers_.end(), id);
  const bool isHeld = held != heldPointers_.end();
  // Like a finger: only a held pointer moves or lifts, and a held one does not go down again.
  if ((type == PointerEvent::Type::Down) == isHeld) return;
  if (type == PointerEvent::Type::Down) heldPointers_.push_back(id);
  if (type == PointerEvent::Type::Up) heldPointers_.erase(held);
  pendingPointers_.push_back({type, id, cssPosition * pixelsPerCssPixel_});
}

void WebCanvas::ReleaseAll() {
  for (const int id : std::vector<int>(heldPointers_)) {
    PushPointer(PointerEvent::Type::Up, id, glm::vec2(0.0f));
  }
  for (const Key key : heldKeys_) pendingKeys_.emplace_back(key, false);
  heldKeys_.clear();
}

int WebCanvas::OnTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
  auto& canvas = *static_cast<WebCanvas*>(userData);
  PointerEvent::Type type = PointerEvent::Type::Move;
  if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) type = PointerEvent::Type::Down;
  if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    type = PointerEvent::Type::Up;
  }
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const glm::vec2 position{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
    canvas.PushPointer(type, kFirstTouchId + static_cast<int>(touch.identifier), position);
  }
  // Taken here: no scrolling, no zooming, and no mouse events made up from the touch.
  return EM_TRUE;
}

int WebCanvas::OnMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
  auto& canvas = *static_cast<WebCanvas*>(userData);
  const glm::vec2 position{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0) return EM_FALSE;
      canvas.PushPointer(PointerEvent::Type::Down, kMouseId, position);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      canvas.PushPointer(PointerEvent::Type::Move, kMouseId, position);
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button != 0) return EM_FALSE;
      canvas.PushPointer(PointerEvent::Type::Up, kMouseId, position);
      return EM_TRUE;
    default:  // the mouse left the page while held
      canvas.PushPointer(PointerEvent::Type::Up, kMouseId, position);
      return EM_FALSE;
  }
}

int WebCanvas::OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
  auto& canvas = *static_cast<WebCanvas*>(userData);
  Key key = Key::Up;
  if (!KeyOf(event->code, key)) return EM_FALSE;
  const bool isDown = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  const auto held = std::find(canvas.heldKeys_.begin(), canvas.heldKeys_.end(), key);
  if (isDown && held == canvas.heldKeys_.end()) canvas.heldKeys_.push_back(key);
  if (!isDown && held != canvas.heldKeys_.end()) canvas.heldKeys_.erase(held);
  if (!event->repeat) canvas.pendingKeys_.emplace_back(key, isDown);
  // The arrows would otherwise scroll the page.
  return EM_TRUE;
}

int WebCanvas::OnVisibility(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event,
                            void* userData) {
  auto& canvas = *static_cast<WebCanvas*>(userData);
  const bool isHidden = event->hidden != 0;
  if (isHidden == canvas.isHidden_) return EM_FALSE;
  canvas.isHidden_ = isHidden;
  // Nothing stays held while the game is away: the stick and the keys let go.
  if (isHidden) canvas.ReleaseAll();
  if (canvas.onVisibility_) canvas.onVisibility_(isHidden);
  return EM_FALSE;
}

int WebCanvas::OnContext(int eventType, const void* /*reserved*/, void* userData) {
  auto& canvas = *static_cast<WebCanvas*>(userData);
  canvas.isContextLost_ = eventType == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST;
  if (canvas.onContext_) canvas.onContext_(canvas.isContextLost_);
  // Taken here: without it the browser never gives the context back.
  return EM_TRUE;
}

}  // namespace sushi

#endif  // __EMSCRIPTEN__
