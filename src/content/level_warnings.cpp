/*
 * Looks through a level that parsed without problems for content the player can never meet, and
 * words each finding as one line for the designer. The checks share two derived facts: how many
 * dive levels the cards reach, and which fish can swim there. They only read the level and append
 * to its warnings, so their order decides nothing but the order of the lines. Kinds are compared
 * by address, which works because each exists once in the level's storage.
 */
#include "content/level_warnings.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "content/kinds/logistics.h"
#include "content/level/json_reader.h"
#include "content/level_data.h"

namespace sushi {

namespace {

using FishList = std::vector<const FishObject*>;

// Compares addresses, not names, so the pointer must come from the same level's kinds.
bool Holds(const FishList& kinds, const FishObject* kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The dive levels the cards reach: the dive card stops one below the catcher's `diveMax`.
int ReachedLevels(const LevelData& level) {
  // The result is a count, not the highest level: a diveMax of 5 gives 5, for levels 0 to 4. The
  // lower bound of 1 keeps level 0 counted and makes the casts to an unsigned size harmless.
  return std::max(level.instance.catcher.upgrades.diveMax, 1);
}

// The fish kinds that can really swim: unlockable, and in the group of a level the cards reach.
FishList SwimmingFish(const LevelData& level) {
  const FishList unlockable = level.UnlockableFish();
  const auto& groups = level.water.fishGroups;
  // The smaller of the two, so that surplus groups are ignored and a short list is not read past
  // its end.
  const std::size_t reached =
      std::min(groups.size(), static_cast<std::size_t>(ReachedLevels(level)));
  FishList swimming;
  for (std::size_t dive = 0; dive < reached; ++dive) {
    for (const FishObject* kind : groups[dive]) {
      // A kind in several groups is added once, at the first level that has it.
      if (Holds(unlockable, kind) && !Holds(swimming, kind)) swimming.push_back(kind);
    }
  }
  return swimming;
}

void FishThatNeverSwim(const LevelData& level, const std::string& file,
                       std::vector<std::string>& out) {
  const FishList unlockable = level.UnlockableFish();
  const FishList swimming = SwimmingFish(level);
  for (const FishObject& kind : level.kinds.fish) {
    // The two reasons exclude each other, so a kind gets one line at most: a fish that is never
    // unlocked is not also reported for its group.
    if (!Holds(unlockable, &kind)) {
      out.push_back(
          fmt::format("{}: {}: this fish kind is never unlocked (neither in instance.availableFish "
                      "nor by a payment field's fish): it never swims",
                      file, JsonReader::Join("$.fish", kind.name)));
    } else if (!Holds(swimming, &kind)) {
      out.push_back(
          fmt::format("{}: {}: this fish kind is in no fish group of a dive level the cards reach "
                      "(0 to {}): it never swims",
                      file, JsonReader::Join("$.fish", kind.name), ReachedLevels(level) - 1));
    }
  }
}

// A product appears when a fish gives it or when a sushi table's input takes a kind that turns
// into it (an input without a type takes any kind).
void ProductsNeverMade(const LevelData& level, const std::string& file,
                       std::vector<std::string>& out) {
  // May hold duplicates and nulls, from products that convert into nothing. Neither matters, since
  // the list is only searched for the addresses of real products.
  std::vector<const ProductObject*> made;
  for (const FishObject& kind : level.kinds.fish) made.push_back(kind.product);
  for (const LayoutEntry* table : level.layout.InScene("land", "table")) {
    const LayoutEntry* input = level.layout.Find(table->Values<TableValues>().input);
    if (input == nullptr) continue;
    const ProductObject* takes = input->Values<StackValues>().product;
    for (const ProductObject& product : level.kinds.products) {
      // An input without a type counts for every product. With A turning into B and B into
      // nothing, it adds B and a null, so B counts as made while A still needs a fish.
      if (takes == nullptr || takes == &product) made.push_back(product.convert);
    }
  }
  for (const ProductObject& product : level.kinds.products) {
    if (std::find(made.begin(), made.end(), &product) == made.end()) {
      out.push_back(
          fmt::format("{}: {}: no fish gives this product and no sushi table's input takes a "
                      "kind that turns into it: it is never made",
                      file, JsonReader::Join("$.products", product.name)));
    }
  }
}

void LevelsNeverReached(const LevelData& level, const std::string& file,
                        std::vector<std::string>& out) {
  const int reached = ReachedLevels(level);
  const auto warn = [&](std::size_t given, const char* key) {
    // Having exactly as many entries as reached levels is fine. With a diveMax of 3 and five
    // entries, the warning names index 3, says the card stops at level 2, and calls the entries
    // from 3 on unreached.
    if (given <= static_cast<std::size_t>(reached)) return;
    out.push_back(fmt::format(
        "{}: $.underwater.{}[{}]: the dive card stops at level {} (one below instance.catcher's "
        "diveMax, {}): the entries from {} on are never reached",
        file, key, reached, reached - 1, reached, reached));
  };
  warn(level.water.fishGroups.size(), "fishGroups");
  warn(level.water.tentaclesNumber.size(), "tentaclesNumber");
}

void StationsWithoutFish(const LevelData& level, const std::string& file,
                         std::vector<std::string>& out) {
  const FishList swimming = SwimmingFish(level);
  for (const LayoutEntry* stack : level.layout.InScene("land", "stack")) {
    const StackValues& values = stack->Values<StackValues>();
    // Only stacks with the backpack flag and a set product are checked; without a product there is
    // no particular fish to look for.
    if (!values.backpack || values.product == nullptr) continue;
    const bool fed = std::any_of(swimming.begin(), swimming.end(), [&values](const FishObject* f) {
      return f->product == values.product;
    });
    if (!fed) {
      out.push_back(fmt::format(
          "{}: {}: no fish of {} swims at a dive level the cards reach: \"{}\" never gets fish",
          file, stack->path, JsonReader::Quote(values.product->name), stack->name));
    }
  }
}

}  // namespace

// Appends to the list, so lines already there stay. The checks get the level and its own warnings
// together, which works because none of them reads the warnings.
void AddLevelWarnings(LevelData& level, const std::string& fileName) {
  FishThatNeverSwim(level, fileName, level.warnings);
  ProductsNeverMade(level, fileName, level.warnings);
  LevelsNeverReached(level, fileName, level.warnings);
  StationsWithoutFish(level, fileName, level.warnings);
}

}  // namespace sushi
