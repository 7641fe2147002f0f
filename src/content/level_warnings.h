#pragma once

#include <string>

namespace sushi {

class LevelData;

// Adds to `level.warnings` what the level can never offer, found across its sections: a fish
// kind that never swims (never unlocked, or in no group of a dive level the cards reach), a
// product that nothing ever makes, dive levels the cards cannot reach, and a fish drop-off whose
// fish never swims. The game plays such a level all the same; the designer reads the lines at
// start. `fileName` begins each line, as the reader's problems do.
void AddLevelWarnings(LevelData& level, const std::string& fileName);

}  // namespace sushi
