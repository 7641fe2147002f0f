#pragma once

#include "platform/component.h"
#include "platform/tween/fadable.h"

namespace sushi::testing {

// A UI image stand-in: a component whose alpha a fade drives.
class FadingImage : public Component, public Fadable {
 public:
  float alpha() const override { return alpha_; }
  void setAlpha(float value) override { alpha_ = value; }

 private:
  float alpha_ = 1.0f;
};

}  // namespace sushi::testing
