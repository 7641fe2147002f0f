#pragma once

#include <cstddef>

namespace sushi {

// The tweening library: moves, jumps, scales, rotates and fades targets over time.
class Tweens {
 public:
  void Update(float dt);
  void KillAll();
  std::size_t Count() const;
};

}  // namespace sushi
