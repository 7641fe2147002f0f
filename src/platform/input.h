#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace sushi {

// One pointer event (mouse or touch) in window pixels, origin at the top left.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int id = 0;
  glm::vec2 position{0.0f};
};

// The keys the game reads: WASD and the arrows steer like the joystick.
enum class Key { Up, Down, Left, Right, W, A, S, D, Count };

// What the live window or the scenario timeline feeds in each frame; the UI and the joystick
// read it. Pointer events are consumed once a frame by the UI's hit test.
class Input {
 public:
  void PushPointer(PointerEvent event) { pointerEvents_.push_back(event); }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  void ClearPointerEvents() { pointerEvents_.clear(); }
  // Hands the events over and clears them: what the UI takes it handles once, and an event a
  // handler pushes while they are handled waits for the next frame.
  std::vector<PointerEvent> TakePointerEvents() {
    std::vector<PointerEvent> taken;
    taken.swap(pointerEvents_);
    return taken;
  }

  void SetKey(Key key, bool down) { keys_[static_cast<int>(key)] = down; }
  bool IsKeyDown(Key key) const { return keys_[static_cast<int>(key)]; }

  // A stick value forced from outside (the scenario timeline); overrides pointer and keys.
  void SetStickOverride(bool on, glm::vec2 value = glm::vec2(0.0f)) {
    stickOverride_ = on;
    stickValue_ = value;
  }
  bool hasStickOverride() const { return stickOverride_; }
  glm::vec2 stickOverride() const { return stickValue_; }

  // The window size in pixels, which the canvas scales to.
  glm::vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

 private:
  std::vector<PointerEvent> pointerEvents_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool stickOverride_ = false;
  glm::vec2 stickValue_{0.0f};
  glm::vec2 screenSize_{1080.0f, 1920.0f};
};

}  // namespace sushi
