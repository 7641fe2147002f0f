#pragma once

namespace sushi {

// Something whose alpha a fade tween can drive (UI groups and images). Implementers are also
// engine objects (components), whose life token the tween watches.
class Fadable {
 public:
  virtual ~Fadable() = default;
  virtual float alpha() const = 0;
  virtual void setAlpha(float value) = 0;
};

}  // namespace sushi
