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
  customers.figure.bodyColors.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (auto color = reader.ColorValue(value[i], JsonReader::Index(at, i))) {
      customers.figure.bodyColors.push_back(*color);
    }
  }
}

void ReadHats(JsonReader& reader, const Json& value, const std::string& at,
              CustomerSettings& customers) {
  if (!LookList(reader, value, at, "hats")) return;
  customers.figure.hats.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    CustomerFigure::HatLook look;
    reader.Read(value[i], JsonReader::Index(at, i), kHatFields, look);
    customers.figure.hats.push_back(look);
  }
}

// A share of the meal animation, from 0 to 1.
void ReadShare(JsonReader& reader, const Json& value, const std::string& at, float& share) {
  if (auto n = reader.FloatValue(value, at, Between(0, 1))) share = *n;
}

// Read by hand: the figure is a record inside the settings, its keys stand beside the flow's.
template <float CustomerFigure::*member>
Field<CustomerSettings> FigureFloat(const char* key, Check check) {
  return field::Custom<CustomerSettings>(
      key, [check](JsonReader& r, const Json& v, const std::string& at, CustomerSettings& c) {
        if (auto n = r.FloatValue(v, at, check)) c.figure.*member = *n;
      });
}

template <glm::vec4 CustomerFigure::*member>
Field<CustomerSettings> FigureColor(const char* key) {
  return field::Custom<CustomerSettings>(
      key, [](JsonReader& r, const Json& v, const std::string& at, CustomerSettings& c) {
        if (auto color = r.ColorValue(v, at)) c.figure.*member = *color;
      });
}

void ReadGrabAt(JsonReader& r, const Json& v, const std::string& at, CustomerSettings& c) {
  ReadShare(r, v, at, c.figure.grabAt);
}
void ReadConsumeAt(JsonReader& r, const Json& v, const std::string& at, CustomerSettings& c) {
  ReadShare(r, v, at, c.figure.consumeAt);
}

const Fields<CustomerSettings> kCustomerFields = {
    field::Float("offset", &CustomerSettings::offset, WorldCoordinate()),
    field::Float("width", &CustomerSettings::width, WorldLength()),
    field::Float("cooldown", &CustomerSettings::cooldown, Seconds()),
    field::Custom<CustomerSettings>("bodyColors", ReadBodyColors),
    field::Custom<CustomerSettings>("hats", ReadHats),
    FigureColor<&CustomerFigure::skinColor>("skinColor"),
    FigureColor<&CustomerFigure::legColor>("legColor"),
    FigureColor<&CustomerFigure::chopstickColor>("chopstickColor"),
    FigureFloat<&CustomerFigure::speed>("speed", PositiveSpeed()),
    FigureFloat<&CustomerFigure::angularSpeed>("angularSpeed", TurnSpeed()),
    FigureFloat<&CustomerFigure::acceleration>("acceleration", PositiveAcceleration()),
    field::Custom<CustomerSettings>(
        "radius",
        [](JsonReader& r, const Json& v, const std::string& at, CustomerSettings& c) {
          if (auto n = r.FloatValue(v, at, WorldLength())) c.figure.radius = *n;
          c.radiusGiven = true;
        }),
    FigureFloat<&CustomerFigure::stoppingDistance>("stoppingDistance", WorldSize()),
    FigureFloat<&CustomerFigure::eatSeconds>("eatSeconds", PositiveSeconds()),
    field::Custom<CustomerSettings>("grabAt", ReadGrabAt),
    field::Custom<CustomerSettings>("consumeAt", ReadConsumeAt),
};

}  // namespace

const Fields<CustomerSettings>& CustomerFields() {
  return kCustomerFields;
}

void CheckCustomers(JsonReader& reader, CustomerSettings& customers, float floorRadius) {
  CustomerFigure& figure = customers.figure;
  if (!customers.radiusGiven) figure.radius = floorRadius;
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
  std::shared_ptr<const AnimatorController> controller = MakeCustomerController(customers.figure);
  storage.push_back(
      Prefab{kCustomerName, [figure = customers.figure, controller](GameObject& root) {
               BuildCustomer(root, figure, controller);
             }});
  customers.prefab = &storage.back();
}

}  // namespace sushi
