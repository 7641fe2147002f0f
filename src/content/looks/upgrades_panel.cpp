/*
 * Reads the "upgrades" section of the level data and builds the upgrade cards from it. Tables of
 * fields drive the reading and also supply the format page. ReadUpgrades fills an UpgradesSettings
 * through them, then checks the requirements against the catcher's maxima, which the tables do not
 * know. BuildUpgradeCards later turns the settings into a manager and its cards, in a fixed order:
 * cards, then the manager's handles to them, then the requirements that copy those handles, and
 * last the lock hints worded from the requirements.
 */
#include "content/looks/upgrades_panel.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "content/level/json_reader.h"
#include "content/looks/ui_builder.h"
#include "economy/money_manager.h"
#include "platform/engine.h"
#include "platform/ui/refusal_flash.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "upgrades/card.h"
#include "upgrades/catcher_upgrades.h"
#include "upgrades/custom_button.h"

namespace sushi {

namespace {

using Json = nlohmann::json;
using Kind = UpgradeManager::Kind;

// The names by which a requirement refers to a card. CardName gives the same names back for
// problem messages, so the two must change together.
const std::map<std::string, Kind> kCards = {
    {"speed", Kind::Speed}, {"capacity", Kind::Capacity}, {"dive", Kind::Dive}};

// The switch has no default, so that a compiler can warn when a new Kind is not handled; such a
// value would otherwise come out as "dive". MaxOf and Of are built the same way.
const char* CardName(Kind kind) {
  switch (kind) {
    case Kind::Speed:
      return "speed";
    case Kind::Capacity:
      return "capacity";
    case Kind::Dive:
      break;
  }
  return "dive";
}

// The maximum is a count of levels, not the last level: a speedMax of 5 means the stored levels 0
// to 4.
int MaxOf(const CatcherUpgrades& maxima, Kind kind) {
  switch (kind) {
    case Kind::Speed:
      return maxima.speedMax;
    case Kind::Capacity:
      return maxima.capacityMax;
    case Kind::Dive:
      break;
  }
  return maxima.diveMax;
}

// The shapes a UI image can draw; the renderer knows the same names.
const std::map<std::string, std::string> kIcons = {
    {"square", "square"}, {"circle", "circle"}, {"fish", "fish"},   {"sushi", "sushi"},
    {"coin", "coin"},     {"star", "star"},     {"arrow", "arrow"}, {"ring", "ring"}};

// Only the lower bound of the level is set here. The upper one depends on which card is named, and
// CheckRequirements applies it once the catcher's maxima are at hand.
const Fields<UpgradeCardSettings::Requirement> kRequirementFields = {
    field::Choice("card", &UpgradeCardSettings::Requirement::card, kCards).Required(),
    field::Int("level", &UpgradeCardSettings::Requirement::level, AtLeast(0)).Required(),
};

// The most levels the requirements may give (those past a card's last level are never reached),
// and the most requirements of one level.
constexpr std::size_t kMaxRequirementLevels = 1000;
constexpr std::size_t kMaxRequirementsPerLevel = 16;

// The outer array's position is the card's own level, the inner array holds what that level needs.
// A wrong level is reported and the loop goes on, so that one reading can report several problems.
// An outer value that is no array, or is too long, leaves the card without requirements.
void ReadRequirements(JsonReader& reader, const Json& value, const std::string& at,
                      UpgradeCardSettings& card) {
  if (!value.is_array()) {
    reader.Problem(at, "expected an array with one array of requirements per level");
    return;
  }
  if (!reader.WithinLimit(value, at, kMaxRequirementLevels, "levels")) return;
  for (std::size_t level = 0; level < value.size(); ++level) {
    const std::string levelAt = JsonReader::Index(at, level);
    const Json& list = value[level];
    if (!list.is_array()) {
      reader.Problem(levelAt, "expected an array of requirements");
      continue;
    }
    if (!reader.WithinLimit(list, levelAt, kMaxRequirementsPerLevel, "requirements")) continue;
    std::vector<UpgradeCardSettings::Requirement> requirements;
    for (std::size_t i = 0; i < list.size(); ++i) {
      UpgradeCardSettings::Requirement requirement;
      reader.Read(list[i], JsonReader::Index(levelAt, i), kRequirementFields, requirement);
      // Added whatever Read found wrong with it, so that a requirement's index within its level
      // stays the one it has in the data.
      requirements.push_back(requirement);
    }
    card.requirements.push_back(std::move(requirements));
  }
}

// A price above the most the balance holds could never be paid.
void ReadCost(JsonReader& reader, const Json& value, const std::string& at,
              UpgradeCardSettings& card) {
  // The pair is the price at progress 0 and at progress 1. If either end is above the limit the
  // whole pair is turned down, and the card's cost stays as it was.
  const auto pair = reader.WholePairValue(value, at);
  if (!pair) return;
  if (pair->x > MoneyManager::kMaxMoney || pair->y > MoneyManager::kMaxMoney) {
    reader.Problem(at, fmt::format("expected two whole numbers of at least 0 and at most {}",
                                   MoneyManager::kMaxMoney));
    return;
  }
  card.cost = *pair;
}

// These tables are initialised in the order they are written, so each must stand below the tables
// it uses. Title, icon and colour are not required, because UpgradesSettings has its own defaults
// for each card; the cost has no useful default and must be given.
const Fields<UpgradeCardSettings> kCardFields = {
    field::String("title", &UpgradeCardSettings::title),
    field::Choice("icon", &UpgradeCardSettings::icon, kIcons),
    field::Color("iconColor", &UpgradeCardSettings::iconColor),
    field::Custom<UpgradeCardSettings>("cost", ReadCost).Required(),
    field::Custom<UpgradeCardSettings>("requirements", ReadRequirements)
        .Shows([](const UpgradeCardSettings& card) { return card.requirements; }),
};

// The same table serves ReadUpgrades and UpgradesPage, so a key added here reaches both the reader
// and the format page.
const Fields<UpgradesSettings> kUpgradesFields = {
    field::Record("speed", &UpgradesSettings::speed, kCardFields),
    field::Record("capacity", &UpgradesSettings::capacity, kCardFields),
    field::Record("dive", &UpgradesSettings::dive, kCardFields),
};

}  // namespace

// A default-made UpgradesSettings supplies the values that the page shows for the keys.
std::vector<FieldPage> UpgradesPage() {
  return PageOf(kUpgradesFields, UpgradesSettings{});
}

namespace {

// A requirement on the card itself, or beyond the other card's last level, would lock the card
// for good.
void CheckRequirements(JsonReader& reader, const std::string& path, Kind kind,
                       const UpgradeCardSettings& card, const CatcherUpgrades& maxima) {
  for (std::size_t level = 0; level < card.requirements.size(); ++level) {
    for (std::size_t i = 0; i < card.requirements[level].size(); ++i) {
      const UpgradeCardSettings::Requirement& requirement = card.requirements[level][i];
      const std::string at = JsonReader::Index(
          JsonReader::Index(
              JsonReader::Join(JsonReader::Join(path, CardName(kind)), "requirements"), level),
          i);
      // With a capacityMax of 4 the last level is 3: a requirement of level 3 passes and one of 4
      // is a problem. A maximum of 0 gives -1, and the level is then not checked, as there is no
      // last level to name in the message.
      const int last = MaxOf(maxima, requirement.card) - 1;
      if (requirement.card == kind) {
        reader.Problem(at, "a card cannot require a level of its own");
      } else if (last >= 0 && requirement.level > last) {
        reader.Problem(at + ".level",
                       fmt::format("the {} card's last level is {} (instance.catcher)",
                                   CardName(requirement.card), last));
      }
    }
  }
}

// Large enough to read and hit on a phone: the panel holds the three cards stacked.
constexpr glm::vec2 kCardSize{920.0f, 350.0f};
// Measured between card centres: with cards 350 high this leaves gaps of 35. The centres lie at
// 440, 55 and -330 from the panel's middle.
constexpr float kCardSpacing = 385.0f;
constexpr float kFirstCardY = 440.0f;
const glm::vec4 kCardColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kIconBack{0.95f, 0.9f, 0.82f, 1.0f};
const glm::vec4 kSoftInk{0.45f, 0.36f, 0.3f, 1.0f};
const glm::vec4 kPriceColor{0.3f, 0.66f, 0.32f, 1.0f};
const glm::vec4 kDimPrice{0.7f, 0.66f, 0.62f, 1.0f};
// Opaque: nothing of the card under it shows through.
const glm::vec4 kLockVeil{0.16f, 0.13f, 0.12f, 1.0f};
const glm::vec4 kLockInk{1.0f, 0.86f, 0.6f, 1.0f};
// The reason reads on the white card and on its flash alike.
const glm::vec4 kReasonInk{0.72f, 0.08f, 0.08f, 1.0f};
const glm::vec4 kCardFlash{1.0f, 0.55f, 0.5f, 1.0f};

// Everything inside a card passes presses on to the card itself.
UiImage& Picture(UiRect& rect, glm::vec4 color, const std::string& icon = "") {
  UiImage& image = ui::Image(rect, color, icon);
  image.isRaycastTarget = false;
  return image;
}

UiText& Label(UiRect& rect, const std::string& text, float size, glm::vec4 color,
              UiText::HorizontalAlign align = UiText::HorizontalAlign::Center) {
  UiText& label = ui::Text(rect, text, size, color);
  label.horizontalAlign = align;
  return label;
}

// Icon, title and level hang from the card's left edge, price and reason from its right edge, and
// the lock covers the whole card. Child objects carry the card's name as a prefix, which keeps
// their names apart among the three cards. The component is added last, when all the parts its
// handles point to exist.
Card& BuildCard(UiRect& panel, const UpgradesSettings& upgrades, Kind kind, const std::string& name,
                const char* control, float y) {
  const UpgradeCardSettings& data = upgrades.Of(kind);
  UiRect& rect =
      ui::Rect(panel.gameObject(), name + kCardSuffix, {0.5f, 0.5f}, {0.0f, y}, kCardSize);
  GameObject& object = rect.gameObject();
  // Made with ui::Image and not with Picture, which would clear the raycast flag: this is the
  // surface that takes the presses for the button.
  UiImage& back = ui::Image(rect, kCardColor);
  UiButton& button = ui::Button(rect, control);
  CustomButton& effect = object.AddComponent<CustomButton>();

  UiRect& iconBack =
      ui::Rect(object, name + " Icon Back", {0.0f, 0.5f}, {165.0f, 0.0f}, glm::vec2(250.0f));
  Picture(iconBack, kIconBack, "circle");
  Picture(ui::Rect(iconBack.gameObject(), name + " Icon", {0.5f, 0.5f}, {0, 0}, glm::vec2(170.0f)),
          data.iconColor, data.icon);

  Label(ui::Rect(object, name + " Title", {0.0f, 0.5f}, {480.0f, 60.0f}, {330.0f, 100.0f}),
        data.title, 64.0f, ui::kDarkInk, UiText::HorizontalAlign::Left);
  UiText& level =
      Label(ui::Rect(object, name + " Level", {0.0f, 0.5f}, {480.0f, -60.0f}, {330.0f, 80.0f}),
            "Level 1", 54.0f, kSoftInk, UiText::HorizontalAlign::Left);

  UiRect& price =
      ui::Rect(object, name + " Price", {1.0f, 0.5f}, {-165.0f, 0.0f}, {270.0f, 150.0f});
  UiImage& priceBox = Picture(price, kPriceColor);
  UiText& cost =
      Label(ui::Rect(price.gameObject(), name + " Cost", {0.5f, 0.5f}, {0, 0}, {260.0f, 140.0f}),
            "", 64.0f, ui::kWhiteInk);
  // Under the price, empty until a press is refused for the money.
  UiText& reason =
      Label(ui::Rect(object, name + " Reason", {1.0f, 0.5f}, {-165.0f, -128.0f}, {330.0f, 70.0f}),
            "", 50.0f, kReasonInk);

  // The overlay starts clear: the first refresh, as the panel opens, fades it in if locked.
  UiRect& lock = ui::Stretch(object, name + " Lock");
  Picture(lock, kLockVeil);
  UiGroup& lockGroup = lock.gameObject().AddComponent<UiGroup>();
  lockGroup.setAlpha(0.0f);
  Label(
      ui::Rect(lock.gameObject(), name + " Lock Label", {0.5f, 0.5f}, {0, 45.0f}, {800.0f, 100.0f}),
      "Locked", 68.0f, ui::kWhiteInk);
  // The levels the lock waits for, in the card's own words (Card::MissingLevels), written once
  // the requirements are wired and at every refresh.
  UiText& lockHint = Label(
      ui::Rect(lock.gameObject(), name + " Lock Hint", {0.5f, 0.5f}, {0, -55.0f}, {860.0f, 80.0f}),
      "", 46.0f, kLockInk);
  // The flash tints the card's back and moves the card's own rect, so everything on the card moves
  // along with it.
  RefusalFlash& flash = object.AddComponent<RefusalFlash>();
  flash.rect = Handle<UiRect>(rect);
  flash.image = Handle<UiImage>(back);
  flash.flashColor = kCardFlash;

  Card& card = object.AddComponent<Card>();
  card._button = Handle<UiButton>(button);
  card._customButton = Handle<CustomButton>(effect);
  card._level = Handle<UiText>(level);
  card._cost = Handle<UiText>(cost);
  card.lockGroup = Handle<UiGroup>(lockGroup);
  card.title = data.title;
  card._price = Handle<UiImage>(priceBox);
  card._lockHint = Handle<UiText>(lockHint);
  card._reason = Handle<UiText>(reason);
  card.flash = Handle<RefusalFlash>(flash);
  // The price box was made in this same colour, so a new card already looks as it does when it can
  // be bought.
  card.buyColor = kPriceColor;
  card.dimColor = kDimPrice;
  return card;
}

// Turns the kinds named in the data into handles to the actual cards. Two levels in the data give
// three entries on the card, and a card without requirements gets just the empty one. Entries are
// appended, so this must run once for a card.
void WireRequirements(Card& card, const UpgradeCardSettings& data, const UpgradeManager& panel) {
  // Returns a copy of the manager's handle, so the manager must already hold its cards when this
  // is called.
  const auto cardOf = [&panel](Kind kind) {
    switch (kind) {
      case Kind::Speed:
        return panel.speed;
      case Kind::Capacity:
        return panel.capacity;
      case Kind::Dive:
        break;
    }
    return panel.dive;
  };
  for (const auto& level : data.requirements) {
    RequirementList list;
    for (const UpgradeCardSettings::Requirement& requirement : level) {
      list.upgrade.push_back(Requirement{cardOf(requirement.card), requirement.level});
    }
    card.levelRequirements.push_back(std::move(list));
  }
  // A card never reads its last entry: the empty one closing the list lets every entry the
  // designer wrote count.
  card.levelRequirements.emplace_back();
}

}  // namespace

// Gives a reference into these settings, valid only as long as they are.
const UpgradeCardSettings& UpgradesSettings::Of(Kind kind) const {
  switch (kind) {
    case Kind::Speed:
      return speed;
    case Kind::Capacity:
      return capacity;
    case Kind::Dive:
      break;
  }
  return dive;
}

// The check runs on whatever the first step could read, even after problems, so that mistakes in
// the form and in the requirements are reported together.
void ReadUpgrades(JsonReader& reader, const Json& value, const std::string& path,
                  const CatcherUpgrades& maxima, UpgradesSettings& upgrades) {
  reader.Read(value, path, kUpgradesFields, upgrades);
  for (Kind kind : {Kind::Speed, Kind::Capacity, Kind::Dive}) {
    CheckRequirements(reader, path, kind, upgrades.Of(kind), maxima);
  }
}

// The manager goes on the panel's own object and gets the price ranges; the cards become children
// of the panel.
UpgradeManager& BuildUpgradeCards(UiRect& panel, const UpgradesSettings& upgrades) {
  UpgradeManager& manager = panel.gameObject().AddComponent<UpgradeManager>();
  manager.speedCost = upgrades.speed.cost;
  manager.capacityCost = upgrades.capacity.cost;
  manager.diveCost = upgrades.dive.cost;
  Card& speed =
      BuildCard(panel, upgrades, Kind::Speed, "Speed", UpgradeManager::kSpeedControl, kFirstCardY);
  Card& capacity = BuildCard(panel, upgrades, Kind::Capacity, "Capacity",
                             UpgradeManager::kCapacityControl, kFirstCardY - kCardSpacing);
  Card& dive = BuildCard(panel, upgrades, Kind::Dive, "Dive", UpgradeManager::kDiveControl,
                         kFirstCardY - 2 * kCardSpacing);
  // All three are set before any wiring, because a card may require one that is built after it.
  // Wiring speed earlier would copy a handle to dive that is still empty.
  manager.speed = Handle<Card>(speed);
  manager.capacity = Handle<Card>(capacity);
  manager.dive = Handle<Card>(dive);
  WireRequirements(speed, upgrades.speed, manager);
  WireRequirements(capacity, upgrades.capacity, manager);
  WireRequirements(dive, upgrades.dive, manager);
  for (Card* card : {&speed, &capacity, &dive}) card->_lockHint->text = card->MissingLevels();
  return manager;
}

}  // namespace sushi
