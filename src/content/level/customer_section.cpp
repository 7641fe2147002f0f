/*
 * Reads the customers' part of the level data into one CustomerSettings and makes the prefab that
 * customers are built from. CustomerFields gives the table; plain keys go straight into their
 * members, while the colour list, the hat list and the radius have readers of their own here.
 * CheckCustomers comes after the read, since it compares values with each other and fills in a
 * radius the file left out. MakeCustomerTemplate comes last, because it copies the figure as it
 * then stands.
 */
#include "content/level/customer_section.h"
#include "content/level/world_bounds.h"

#include <map>
#include <string>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace sushi {

namespace {

using Json = nlohmann::json;
using Hat = CustomerFigure::Hat;

constexpr std::size_t kMaxLooks = 32;

const std::map<std::string, Hat>& HatNames() {
  static const std::map<std::string, Hat> names = {
      {"none", Hat::None}, {"cap", Hat::Cap}, {"beanie", Hat::Beanie}, {"bowler", Hat::Bowler}};
  return names;
}

const Fields<CustomerFigure::HatLook> kHatFields = {
    field::Choice("hat", &CustomerFigure::HatLook::hat, HatNames()).Required(),
    field::Color("color", &CustomerFigure::HatLook::color),
};

// Shared gate of both list readers: a wrong type, an empty list or one that is too long gives a
// single problem on the whole array, and the caller then leaves the list it had untouched.
bool LookList(JsonReader& reader, const Json& value, const std::string& at, const char* what) {
  if (!value.is_array() || value.empty() || value.size() > kMaxLooks) {
    reader.Problem(at, fmt::format("expected an array of 1 to {} {}", kMaxLooks, what));
    return false;
  }
  return true;
}

void ReadBodyColors(JsonReader& reader, const Json& value, const std::string& at,
                    CustomerSettings& customers) {
  if (!LookList(reader, value, at, "colours")) return;
  // Cleared only once the shape is accepted, so the file's colours replace the earlier ones
  // instead of joining them. A colour that cannot be read is reported by ColorValue and skipped.
  customers.bodyColors.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (auto color = reader.ColorValue(value[i], JsonReader::Index(at, i))) {
      customers.bodyColors.push_back(*color);
    }
  }
}

void ReadHats(JsonReader& reader, const Json& value, const std::string& at,
              CustomerSettings& customers) {
  if (!LookList(reader, value, at, "hats")) return;
  customers.hats.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    CustomerFigure::HatLook look;
    reader.Read(value[i], JsonReader::Index(at, i), kHatFields, look);
    customers.hats.push_back(look);
  }
}

void ReadRadius(JsonReader& reader, const Json& value, const std::string& at,
                CustomerSettings& customers) {
  if (auto n = reader.FloatValue(value, at, WorldLength())) customers.radius = *n;
  // Set even when the number was refused: the key was there, so CheckCustomers must not treat it
  // as left out.
  customers.radiusGiven = true;
}

// The settings inherit the flow's, the figure's and the agent's records: each key reads straight
// into its member there (the record type is spelled out: a base's member does not deduce it).
const Fields<CustomerSettings> kCustomerFields = {
    field::Float<CustomerSettings>("offset", &CustomerSettings::offset, WorldCoordinate()),
    field::Float<CustomerSettings>("width", &CustomerSettings::width, WorldLength()),
    field::Float<CustomerSettings>("cooldown", &CustomerSettings::cooldown, Seconds()),
    field::Custom<CustomerSettings>("bodyColors", ReadBodyColors),
    field::Custom<CustomerSettings>("hats", ReadHats),
    field::Color<CustomerSettings>("skinColor", &CustomerSettings::skinColor),
    field::Color<CustomerSettings>("legColor", &CustomerSettings::legColor),
    field::Color<CustomerSettings>("chopstickColor", &CustomerSettings::chopstickColor),
    field::Float<CustomerSettings>("speed", &CustomerSettings::speed, PositiveSpeed()),
    field::Float<CustomerSettings>("angularSpeed", &CustomerSettings::angularSpeed, TurnSpeed()),
    field::Float<CustomerSettings>("acceleration", &CustomerSettings::acceleration,
                                   PositiveAcceleration()),
    field::Custom<CustomerSettings>("radius", ReadRadius),
    field::Float<CustomerSettings>("stoppingDistance", &CustomerSettings::stoppingDistance,
                                   WorldSize()),
    field::Float<CustomerSettings>("eatSeconds", &CustomerSettings::eatSeconds, PositiveSeconds()),
    // Shares of the meal animation.
    field::Float<CustomerSettings>("grabAt", &CustomerSettings::grabAt, Between(0, 1)),
    field::Float<CustomerSettings>("consumeAt", &CustomerSettings::consumeAt, Between(0, 1)),
};

}  // namespace

const Fields<CustomerSettings>& CustomerFields() {
  return kCustomerFields;
}

void CheckCustomers(JsonReader& reader, CustomerSettings& customers, float floorRadius) {
  CustomerFigure& figure = customers;
  // Has to come before the comparison below: a radius the file leaves out becomes floorRadius here
  // and so passes the exact float test.
  if (!customers.radiusGiven) figure.radius = floorRadius;
  // Equal shares are refused too: grabAt 0.5 with consumeAt 0.5 is a problem.
  if (figure.grabAt >= figure.consumeAt) {
    reader.Problem("$.customers.consumeAt",
                   fmt::format("{} must be later than grabAt ({}): the food is picked up before "
                               "it is eaten",
                               figure.consumeAt, figure.grabAt));
  }
  if (figure.radius != floorRadius) {
    reader.Problem("$.customers.radius",
                   fmt::format("{} must equal the player's agent radius ({}): the walkable floor "
                               "is shrunk by that much for everyone who walks it",
                               figure.radius, floorRadius));
  }
}

void MakeCustomerTemplate(CustomerSettings& customers, std::deque<Prefab>& storage) {
  const CustomerFigure& figure = customers;
  std::shared_ptr<const AnimatorController> controller = MakeCustomerController(figure);
  // The lambda captures the figure by value, although the local is a reference, so the prefab
  // keeps its own copy and later changes to the settings do not reach it. The controller is
  // captured as a shared pointer, which keeps it alive as long as the prefab.
  storage.push_back(Prefab{kCustomerName, [figure, controller](GameObject& root) {
                             BuildCustomer(root, figure, controller);
                           }});
  // A deque's push_back leaves its existing elements where they are, so this pointer survives
  // further templates being added; a vector could move them.
  customers.prefab = &storage.back();
}

}  // namespace sushi
