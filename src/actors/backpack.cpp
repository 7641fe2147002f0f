#include "actors/backpack.h"

#include <algorithm>

#include "platform/anim/blend_shapes.h"

namespace sushi {

void Backpack::Set(int number, int max) {
  fishPreferences.owner = Handle<Backpack>(this);
  // number / max alone would be NaN for an empty hold of no capacity.
  const float fill =
      max > 0 ? std::clamp(static_cast<float>(number) / static_cast<float>(max), 0.0f, 1.0f)
              : (number > 0 ? 1.0f : 0.0f);
  if (BlendShapes* shapes = mesh.get()) shapes->SetWeight(0, fill * BlendShapes::kMaxWeight);
  fishPreferences.UpdateFish(number, fill);
}

}  // namespace sushi
