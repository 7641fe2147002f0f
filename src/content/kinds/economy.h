#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/level/layout.h"
#include "economy/money_stack.h"
#include "economy/payment_field.h"
#include "platform/prefab.h"

namespace sushi {

class LevelKinds;

// The values of the money side's layout entries (docs/level-format.md describes them): the
// component's own designer values, and what only the level knows.
struct MoneyPileValues : MoneyStackSettings {
  int saveId = 0;
  // The bundle template, from the level's "money" (LinkMoneyEntries).
  const Prefab* bundle = nullptr;
};

struct PaymentFieldValues : PaymentFieldSettings {
  int saveId = 0;
  std::vector<std::string> builds;
  std::vector<std::string> preObjects;
  std::vector<std::string> treeParents;
  std::string fish;
  glm::vec4 color{0.99f, 0.95f, 0.84f, 1.0f};
  glm::vec4 fillColor{0.36f, 0.72f, 0.42f, 1.0f};
  glm::vec4 textColor{0.22f, 0.16f, 0.12f, 1.0f};
  // The fish kind's template, from the level's fish kinds (LinkMoneyEntries).
  const Prefab* fishModel = nullptr;
};

// The kinds "moneyPile" and "paymentField", for the game's kinds table.
LayoutKind MoneyPileKind();
LayoutKind PaymentFieldKind();

// Once the whole level is read: points each pile of `layout` at the bundle template and each field
// at its fish kind's template; a fish name that is no kind is a problem.
void LinkMoneyEntries(JsonReader& reader, const LevelKinds& kinds, const Prefab* bundle,
                      Layout& layout);

// Names of the parts of a payment field that tests and tools look for.
inline constexpr const char* kFieldPatchName = "Patch";
inline constexpr const char* kFieldDisplayName = "Display";
inline constexpr const char* kFieldPriceName = "Price";

}  // namespace sushi
