/*
 * Makes canvases and rectangles as new child objects, and puts images, texts and buttons onto
 * rectangles that already exist. A caller first takes a UiRect from Rect or Stretch, then passes
 * it to Image, Text or Button, or its object on as the parent of further rectangles.
 */
#include "content/looks/ui_builder.h"

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi::ui {

Canvas& ScreenCanvas(Engine& engine, const std::string& name, int sortingOrder,
                     GameObject* parent) {
  GameObject& object = engine.CreateObject(name, parent);
  Canvas& canvas = object.AddComponent<Canvas>(Canvas::RenderMode::ScreenSpace);
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

// Both anchors are the same point, so the size delta is the full size. An anchor of {1, 0.5} with
// position {-165, 0} puts the centre 165 left of the parent's right edge.
UiRect& Rect(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  UiRect& rect = object.AddComponent<UiRect>();
  rect.SetAnchors(anchor, anchor);
  rect.setPivot(glm::vec2(0.5f));
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return rect;
}

// With the anchors at opposite corners the size delta is added to the parent's size: zero covers
// it exactly, a negative one leaves a margin.
UiRect& Stretch(GameObject& parent, const std::string& name) {
  GameObject& object = parent.engine().CreateObject(name, &parent);
  UiRect& rect = object.AddComponent<UiRect>();
  rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  rect.setPivot(glm::vec2(0.5f));
  rect.setSizeDelta(glm::vec2(0.0f));
  rect.setAnchoredPosition(glm::vec2(0.0f));
  return rect;
}

UiImage& Image(UiRect& rect, glm::vec4 color, const std::string& icon) {
  UiImage& image = rect.gameObject().AddComponent<UiImage>();
  image.color = color;
  image.icon = icon;
  return image;
}

UiText& Text(UiRect& rect, const std::string& text, float fontSize, glm::vec4 color) {
  UiText& label = rect.gameObject().AddComponent<UiText>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

UiButton& Button(UiRect& rect, const std::string& controlName) {
  UiButton& button = rect.gameObject().AddComponent<UiButton>();
  button.controlName = controlName;
  return button;
}

}  // namespace sushi::ui
