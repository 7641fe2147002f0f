/*
 * Makes the templates for the game instance and the fish icon, each a name paired with a function
 * that fills a root object. The constructor only stores these functions: the instance's components
 * and its fade canvas are made when its function runs, which then reads the level data and the
 * icon template.
 */
#include "content/scenes/game_content.h"

#include "content/looks/ui_builder.h"
#include "core/instance.h"
#include "core/interstitial_saves.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sushi {

namespace {

void BuildInstance(GameObject& root, const LevelData& level, const Prefab& iconTemplate) {
  root.AddComponent<InterstitialSaves>();
  Instance& instance = root.AddComponent<Instance>();
  instance.transitionDuration = level.instance.transitionDuration;
  instance._catcher = level.instance.catcher;
  instance.iconPrefab = &iconTemplate;
  for (const FishObject* fish : level.instance.availableFish) {
    // A fish without a model is left out, so this list can be shorter than the level's.
    if (const Prefab* model = level.kinds.FishModel(*fish)) instance.availableFish.push_back(model);
  }
  // The fade lies above every other canvas and never takes a press.
  Canvas& canvas = ui::ScreenCanvas(root.engine(), "Transition Canvas", 1000, &root);
  UiImage& image = ui::Image(ui::Stretch(canvas.gameObject(), kTransitionImageName),
                             glm::vec4(0.05f, 0.09f, 0.16f, 1.0f));
  image.isRaycastTarget = false;
  instance.transitionImage = Handle<UiImage>(image);
}

void BuildFishIcon(GameObject& root) {
  UiRect& rect = root.AddComponent<UiRect>();
  rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
  rect.setPivot(glm::vec2(0.5f));
  rect.setSizeDelta(glm::vec2(72.0f));
  UiImage& image = root.AddComponent<UiImage>();
  image.isRaycastTarget = false;
}

}  // namespace

// Members are initialised in declaration order, so player is built before level_ is bound; its
// arguments have to come from the parameter.
GameContent::GameContent(const LevelData& level)
    : player(level.player, level.camera, level.fishCounter), level_(level) {
  fishIconTemplate = Prefab{"Fish Icon", BuildFishIcon};
  instanceTemplate = Prefab{
      kInstanceName, [this](GameObject& root) { BuildInstance(root, level_, fishIconTemplate); }};
}

}  // namespace sushi
