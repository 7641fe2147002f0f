#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/sprite.h"

namespace sushi {

class UiImage;
class UiText;

// One row of the fish counter: a fish kind's icon and how many of it the hold has.
class FishItem : public Component {
 public:
  Handle<UiImage> image;
  Handle<UiText> text;

  // Shows `icon` and the decimal `number`.
  void Set(const Sprite& icon, int number);
};

// Shows `icon` on `image`: its shape by the name the renderer draws it by, in its colour.
void ShowSprite(UiImage& image, const Sprite& icon);

}  // namespace sushi
