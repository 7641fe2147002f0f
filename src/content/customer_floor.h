#pragma once

#include "content/level/json_reader.h"

namespace sushi {

class LevelData;

// Checks, once the whole level is read, that the customers can stand where the restaurant sends
// them: every counter's seats on walkable floor (a floor of the counter's scene, clear of every
// footprint by the customers' radius), every seat's served product over a floor and outside every
// footprint but its own counter's, and the customer spawn line of the land scene on walkable floor
// from end to end (when the land scene has a counter: without one no customer comes). A problem
// names the seat's `offset` or `eat`, or the line's `offset` or `width`.
void CheckCustomerFloor(JsonReader& reader, const LevelData& level);

}  // namespace sushi
