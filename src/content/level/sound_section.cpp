/*
 * Turns a JSON object of named sounds into a list of recipes. One field table ties each recipe key
 * to its member and its allowed range; ReadSounds runs that table over each entry, and SoundFields
 * lends it to other code. Mistakes go to the reader and don't stop the loop, so a list with
 * reported problems can still hold the recipes they concern.
 */
#include "content/level/sound_section.h"

#include <map>

namespace sushi {

namespace {

using Json = nlohmann::json;

// The longest sound: an ambient loop of a few seconds is the longest the game needs.
constexpr double kMaxSoundSeconds = 10.0;
constexpr double kLowestHz = 20.0;

// Must stay above kSoundFields: constants in one file are built from top to bottom, and the table
// takes this map while it is built.
const std::map<std::string, Waveform> kWaveforms = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},   {"noise", Waveform::Noise},
};

Check SoundSeconds() {
  return {0.0, kMaxSoundSeconds, true};
}
Check Pitch() {
  return Between(kLowestHz, SoundRecipe::kOpenFilterHz);
}

const Fields<SoundRecipe> kSoundFields = {
    field::Choice("waveform", &SoundRecipe::waveform, kWaveforms),
    field::Float("seconds", &SoundRecipe::seconds, SoundSeconds()),
    field::Float("startHz", &SoundRecipe::startHz, Pitch()),
    field::Float("endHz", &SoundRecipe::endHz, Pitch()),
    field::Float("attackSeconds", &SoundRecipe::attackSeconds, Between(0, kMaxSoundSeconds)),
    field::Float("releaseSeconds", &SoundRecipe::releaseSeconds, Between(0, kMaxSoundSeconds)),
    field::Float("noise", &SoundRecipe::noise, Between(0, 1)),
    field::Float("lowpassHz", &SoundRecipe::lowpassHz, Pitch()),
    field::Float("tremoloHz", &SoundRecipe::tremoloHz, Between(0, 50)),
    field::Float("tremoloDepth", &SoundRecipe::tremoloDepth, Between(0, 1)),
    field::Float("volume", &SoundRecipe::volume, Between(0, 1)),
    field::Int("voices", &SoundRecipe::voices, Between(1, SoundRecipe::kMaxVoices)),
    field::Bool("loop", &SoundRecipe::loop),
};

}  // namespace

const Fields<SoundRecipe>& SoundFields() {
  return kSoundFields;
}

void ReadSounds(JsonReader& reader, const Json& value, const std::string& path,
                std::vector<NamedSound>& sounds) {
  if (!value.is_object()) {
    reader.Problem(path, "expected an object of sounds by name");
    return;
  }
  if (!reader.WithinLimit(value, path, kMaxSounds, "sounds")) return;
  // Cleared only after the shape and count checks, so a refused value leaves the caller's list as
  // it was.
  sounds.clear();
  for (const auto& [name, entry] : value.items()) {
    const std::string at = JsonReader::Join(path, name);
    if (name.empty()) {
      reader.Problem(at, "a sound needs a name");
      continue;
    }
    NamedSound sound{name, {}};
    reader.Read(entry, at, kSoundFields, sound.recipe);
    // The envelope's rise and fall share the sound's length; a loop has no envelope.
    const SoundRecipe& recipe = sound.recipe;
    // Checked once the entry is read, as each of the three may be a default. With seconds 0.5, an
    // attack of 0.2 and a release of 0.4 make 0.6 and are reported; a sum equal to seconds passes.
    if (!recipe.loop && recipe.attackSeconds + recipe.releaseSeconds > recipe.seconds) {
      reader.Problem(JsonReader::Join(at, "releaseSeconds"),
                     "attackSeconds and releaseSeconds together must fit in seconds");
    }
    sounds.push_back(std::move(sound));
  }
}

}  // namespace sushi
