#pragma once

#include <deque>

#include "content/level/json_reader.h"
#include "platform/prefab.h"
#include "restaurant/customer_figure.h"
#include "restaurant/customer_manager.h"

namespace sushi {

// The level data's "customers": the customer flow of the land scene and the customers' looks,
// walk and meal, each the record its part of the game is set up with.
struct CustomerSettings : CustomerFlowSettings, CustomerFigure {
  // Whether the file gives the figure's radius; without it the customers take the player's.
  bool radiusGiven = false;

  // The customer template (MakeCustomerTemplate); it lives in the level's storage.
  const Prefab* prefab = nullptr;
};

const Fields<CustomerSettings>& CustomerFields();

// What the fields alone cannot check: the meal's grab before its consume, and the customers'
// radius equal to `floorRadius`, the one the walkable floor is made for (a radius the file leaves
// out is taken from it).
void CheckCustomers(JsonReader& reader, CustomerSettings& customers, float floorRadius);

// Makes the customer template into `storage` (which keeps its address); its customers share one
// animation controller.
void MakeCustomerTemplate(CustomerSettings& customers, std::deque<Prefab>& storage);

inline constexpr const char* kCustomerName = "Customer";
inline constexpr const char* kCustomerManagerName = "Customers";

}  // namespace sushi
