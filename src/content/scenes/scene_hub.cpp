#include "content/scenes/scene_hub.h"

#include "content/looks/mute_button.h"
#include "content/looks/reset_notice.h"
#include "content/looks/ui_builder.h"
#include "content/looks/upgrades_panel.h"
#include "content/scenes/game_content.h"
#include "core/ev_sys.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "logistics/products.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_hold.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sushi {

namespace {

// Opaque: nothing of the scene or the heads-up display shows through the open panel.
const glm::vec4 kPanelColor{0.98f, 0.95f, 0.88f, 1.0f};
const glm::vec4 kButtonColor{0.93f, 0.45f, 0.32f, 1.0f};
constexpr int kUpgradesCanvasOrder = 10;
// Above the upgrades panel: the reset can be held while the panel is open.
constexpr int kResetCanvasOrder = 20;

UiGroup& BuildUpgradesPanel(GameObject& canvas, GameManager& hub, const LevelData& level) {
  UiRect& panel = ui::Rect(canvas, kUpgradesPanelName, {0.5f, 0.5f}, {0, 0}, {1000, 1560});
  ui::Image(panel, kPanelColor);
  // Built hidden, as the hub's first hide leaves it: that hide only fades, and a fade from full
  // alpha would show the panel over every start's fade-in.
  UiGroup& group = panel.gameObject().AddComponent<UiGroup>();
  group.setAlpha(0.0f);
  group.isInteractable = false;
  group.blocksInput = false;
  ui::Text(ui::Rect(panel.gameObject(), "Upgrades Title", {0.5f, 1.0f}, {0, -90}, {800, 100}),
           "Upgrades", 72, ui::kDarkInk);
  // The cards sit on the panel's own object, under its group: a closed panel refuses presses.
  BuildUpgradeCards(panel, level.upgrades);
  UiRect& close = ui::Rect(panel.gameObject(), "Close", {0.5f, 0.0f}, {0, 110}, {420, 130});
  ui::Image(close, kButtonColor);
  ui::Text(ui::Rect(close.gameObject(), "Close Label", {0.5f, 0.5f}, {0, 0}, {400, 120}), "Close",
           52, ui::kWhiteInk);
  Handle<GameManager> target(hub);
  ui::Button(close, kCloseUpgradesControl).onClick.Subscribe([target] {
    if (GameManager* h = target.get()) h->CloseUpgrades();
  });
  return group;
}

void BuildOpenUpgradesButton(GameObject& canvas, GameManager& hub) {
  UiRect& open = ui::Rect(canvas, "Open Upgrades", {1.0f, 1.0f}, {-130, -130}, {170, 170});
  // A button of its own colour with a white star and the word under it: the star alone said
  // nothing to a new player.
  ui::Image(open, kButtonColor);
  ui::Image(ui::Rect(open.gameObject(), "Open Upgrades Star", {0.5f, 0.5f}, {0, 20}, {104, 104}),
            ui::kWhiteInk, "star")
      .isRaycastTarget = false;
  ui::Text(ui::Rect(open.gameObject(), "Open Upgrades Label", {0.5f, 0.0f}, {0, 30}, {170, 48}),
           "Upgrades", 32, ui::kWhiteInk);
  Handle<GameManager> target(hub);
  ui::Button(open, kOpenUpgradesControl).onClick.Subscribe([target] {
    if (GameManager* h = target.get()) h->OpenUpgrades();
  });
}

// The reset control, for testers: the top-left corner held for two seconds, so that a stray tap
// never wipes a player's save. The notice above every panel shows the hold filling and then says
// that the progress was wiped.
void BuildResetControl(Engine& engine, GameObject& canvas, GameManager& hub) {
  UiRect& reset = ui::Rect(canvas, kResetControlName, {0.0f, 1.0f}, {60, -60}, {100, 100});
  ui::Button(reset, "");
  UiHold& hold = reset.gameObject().AddComponent<UiHold>();
  hold.holdSeconds = kResetHoldSeconds;
  Canvas& noticeCanvas = ui::ScreenCanvas(engine, "Reset Canvas", kResetCanvasOrder);
  Handle<ResetNotice> notice(BuildResetNotice(noticeCanvas.gameObject()));
  hold.onProgress.Subscribe([notice](float progress) {
    if (ResetNotice* n = notice.get()) n->ShowProgress(progress);
  });
  Handle<GameManager> target(hub);
  hold.onHeld.Subscribe([target, notice] {
    if (GameManager* h = target.get()) h->ResetEnvironment();
    if (ResetNotice* n = notice.get()) n->ShowWiped();
  });
}

}  // namespace

GameManager& BuildSceneHub(Engine& engine, const GameContent& content, bool withUpgrades) {
  GameObject& events = engine.CreateObject("EventSystem");
  events.AddComponent<UiEventSystem>();
  events.AddComponent<EvSys>();
  // Each scene has its own pools: pooled objects die with their scene.
  engine.CreateObject("PoolManager").AddComponent<PoolManager>();
  // The scene's flight player: every product changing hands jumps across.
  engine.CreateObject("Products").AddComponent<Products>();

  GameObject& hubObject = engine.CreateObject("GameManager");
  GameManager& hub = hubObject.AddComponent<GameManager>();
  hub.instance = &content.instanceTemplate;

  Canvas& canvas = ui::ScreenCanvas(engine, "Canvas");
  hub.canvas = Handle<Canvas>(canvas);
  if (withUpgrades) {
    BuildOpenUpgradesButton(canvas.gameObject(), hub);
    // The panel has a canvas of its own above the main one: the heads-up display, built later
    // on the main canvas, never covers it.
    Canvas& panelCanvas = ui::ScreenCanvas(engine, "Upgrades Canvas", kUpgradesCanvasOrder);
    hub.upgradesUI =
        Handle<UiGroup>(BuildUpgradesPanel(panelCanvas.gameObject(), hub, content.level()));
  }
  BuildResetControl(engine, canvas.gameObject(), hub);
  BuildMuteButton(canvas.gameObject());
  return hub;
}

}  // namespace sushi
