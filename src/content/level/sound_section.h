#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/level/json_reader.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_recipe.h"

namespace sushi {

// The names the game plays its sounds by, each at its moment; a level without one of them plays
// that moment silently.
inline constexpr const char* kGameSoundNames[] = {
    "land",         "money",   "pay",      "purchase",     "build",         "sit",
    "customer_pay", "chef",    "splash",   "grab",         "fish",          "hold_full",
    "card",         "refused", "tutorial", "ambient_land", "ambient_water",
};

// The most sounds a level describes.
inline constexpr std::size_t kMaxSounds = 64;

// The field table of one sound of the level data's "sounds".
const Fields<SoundRecipe>& SoundFields();

// Reads "sounds": an object of sounds by name, each a recipe (SoundFields), into `sounds` in the
// order of their names.
void ReadSounds(JsonReader& reader, const nlohmann::json& value, const std::string& path,
                std::vector<NamedSound>& sounds);

}  // namespace sushi
