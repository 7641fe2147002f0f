#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace sushi {

// Every sound is synthesised at this rate, in one channel.
inline constexpr int kSoundSampleRate = 44100;

// Makes a sound's samples from its recipe: `seconds` long at kSoundSampleRate, its loudest sample
// at `volume` of full scale (none for a silent recipe). The same recipe always gives the same
// samples: the noise has a seed of its own, apart from the game's random numbers.
std::vector<std::int16_t> SynthesizeSound(const SoundRecipe& recipe);

}  // namespace sushi
