/*
 * Fills a counter row with an icon and a number, and turns a sprite's shape into the name that a
 * UiImage holds. ShowSprite is shared with the icon that flies on a catch.
 */
#include "fishing/fish_item.h"

#include <string>

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

const char* ShapeName(Sprite::Shape shape) {
  switch (shape) {
    case Sprite::Shape::Square:
      return "square";
    case Sprite::Shape::Circle:
      return "circle";
    case Sprite::Shape::Fish:
      return "fish";
    case Sprite::Shape::Sushi:
      return "sushi";
    case Sprite::Shape::Coin:
      return "coin";
    case Sprite::Shape::Star:
      return "star";
    case Sprite::Shape::Arrow:
      return "arrow";
  }
  // Reached only by a value outside the listed shapes. Leaving out a default label lets compilers
  // warn about an unhandled new shape.
  return "square";
}

}  // namespace

void FishItem::Set(const Sprite& icon, int number) {
  if (UiImage* shown = image.get()) ShowSprite(*shown, icon);
  if (UiText* label = text.get()) label->text = std::to_string(number);
}

void ShowSprite(UiImage& image, const Sprite& icon) {
  image.icon = ShapeName(icon.shape);
  image.color = icon.color;
}

}  // namespace sushi
