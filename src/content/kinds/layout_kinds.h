#pragma once

#include <vector>

#include "content/level/layout.h"

namespace sushi {

// The kinds of layout entries the game builds, in one table: each row names the kind in the level
// data, its field table and its builder. A new kind is a maker in the kind file of its subsystem
// and one row here.
const std::vector<LayoutKind>& GameLayoutKinds();

}  // namespace sushi
