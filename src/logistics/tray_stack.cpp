/*
 * Splits one product list over a pile of trays and computes the points of that pile. Set stores
 * the list, works out how many trays it needs, then refills, adds or drops trays in one walk from
 * the bottom. Everything rests on PerTray, which turns product indexes into tray indexes and
 * levels. Trays come from VisualPool and go back to it, emptied first.
 */
#include "logistics/tray_stack.h"

#include <fmt/format.h>

#include <span>

#include "logistics/tray.h"
#include "logistics/visual_pool.h"
#include "platform/engine.h"

namespace sushi {

void TrayStack::Start() {
  // A product stack on this pile may have laid out its products first; then the bottom tray is
  // there already.
  if (visible && trayList.empty()) Set(productList);
}

GameObject& TrayStack::Origin() const {
  GameObject* root = pivot.get();
  return root != nullptr ? *root : gameObject();
}

int TrayStack::PerTray() const {
  // Only a positive count is remembered, so a result of 0 is looked up again on the next call.
  if (perTray_ > 0 || tray == nullptr) return perTray_;
  for (const Handle<Tray>& each : trayList) {
    if (const Tray* shown = each.get()) return perTray_ = shown->capacity();
  }
  // No tray yet: look at a copy of the template once.
  Engine& e = engine();
  GameObject& probe = VisualPool::Take(e, *tray, nullptr);
  const Tray* sample = probe.GetComponent<Tray>();
  perTray_ = sample != nullptr ? sample->capacity() : 0;
  VisualPool::Give(e, *tray, probe);
  return perTray_;
}

glm::vec3 TrayStack::GetTrayPoint(bool global, int at) const {
  if (at < 0) at = static_cast<int>(productList.size());
  const int perTray = std::max(PerTray(), 1);
  // Rounds up, so a partly filled tray counts as a full level: with 4 per tray, 5 products give (5
  // + 3) / 4 = 2, and 0 products give level 0.
  const int level = (at + perTray - 1) / perTray;
  glm::vec3 base{0.0f};
  glm::vec3 displacement = offset;
  if (global) {
    const Transform& origin = Origin().transform();
    base = origin.position();
    displacement = origin.right() * offset.x + origin.up() * offset.y + origin.forward() * offset.z;
  }
  // Levels rise along the y axis in both cases; only the displacement follows the pivot's axes for
  // world points.
  return base + glm::vec3(0.0f, space * static_cast<float>(level), 0.0f) + displacement;
}

void TrayStack::Set(const std::vector<const ProductObject*>& products) {
  // Stored before the checks below, so GetTrayPoint counts the new products even when no tray can
  // be shown.
  productList = products;
  const int perTray = PerTray();
  if (perTray < 1) {
    if (!reportedNoPlaces_ && tray != nullptr) {
      engine().log().LogError(
          fmt::format("Tray template \"{}\" has no product places: nothing is shown", tray->name));
    }
    reportedNoPlaces_ = true;
    return;
  }
  const std::size_t per = static_cast<std::size_t>(perTray);
  std::size_t needed = (productList.size() + per - 1) / per;
  if (visible) needed = std::max<std::size_t>(needed, 1);
  // Covers both the trays still to be made and the surplus ones: with 3 trays and 1 needed, t runs
  // from 0 to 2, refilling tray 0 and collecting the other two.
  const std::size_t pass = std::max(needed, trayList.size());
  std::vector<Tray*> gone;
  for (std::size_t t = 0; t < pass; ++t) {
    if (t >= trayList.size()) {
      if (MakeTray(t) == nullptr) break;
      Put(t);
    } else if (t < needed) {
      Put(t);
    } else if (Tray* extra = trayList[t].get()) {
      gone.push_back(extra);
    }
  }
  for (Tray* extra : gone) DropTray(*extra);
  std::erase_if(trayList, [](const Handle<Tray>& each) { return !each; });
  // A tray handed to the pool can still be alive, so its handle survives the erase above and has
  // to be cut off here. The minimum keeps the list from growing with empty handles when MakeTray
  // stopped early.
  trayList.resize(std::min(trayList.size(), needed));
}

Tray* TrayStack::MakeTray(std::size_t index) {
  if (tray == nullptr) return nullptr;
  GameObject& made = VisualPool::Take(engine(), *tray, &Origin());
  Tray* created = made.GetComponent<Tray>();
  if (created == nullptr) {
    VisualPool::Give(engine(), *tray, made);
    return nullptr;
  }
  // Tray t sits at level t, right under the top of a pile that fills it.
  const int level = static_cast<int>(index) * std::max(PerTray(), 1);
  made.transform().setLocalPosition(GetTrayPoint(false, level));
  trayList.emplace_back(created);
  return created;
}

void TrayStack::DropTray(Tray& gone) {
  // The product visuals go back to their own pools before the tray does, so the next taker of the
  // tray does not find them on it.
  gone.Clear();
  VisualPool::Give(engine(), *tray, gone.gameObject());
}

void TrayStack::Put(std::size_t trayIndex) {
  Tray* shown = trayList[trayIndex].get();
  if (shown == nullptr) return;
  const std::size_t per = static_cast<std::size_t>(std::max(PerTray(), 1));
  // Clamped to the list's end, so the bottom tray of an empty pile gets an empty span. With 4 per
  // tray and 6 products, tray 1 starts at 4 and shows 2.
  const std::size_t from = std::min(trayIndex * per, productList.size());
  const std::size_t count = std::min(per, productList.size() - from);
  shown->Set(std::span<const ProductObject* const>(productList.data() + from, count));
}

}  // namespace sushi
