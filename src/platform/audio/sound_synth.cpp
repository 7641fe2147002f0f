#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sushi {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFullScale = 32767.0;

// A small generator of white noise for the synthesiser alone, so that making sounds never moves
// the game's own random numbers.
class SynthNoise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x5eed5eed5eedULL;
};

// One period of the waveform at `phase` (0 to 1), from -1 to 1.
double Tone(Waveform waveform, double phase, SynthNoise& noise) {
  switch (waveform) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Waveform::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Waveform::Saw:
      return 2.0 * phase - 1.0;
    case Waveform::Noise:
      return noise.Next();
  }
  return 0.0;
}

// The envelope at sample `i` of `count`: a straight rise over the attack, then full, then a fall
// that slows as it nears silence over the release.
double Envelope(const SoundRecipe& recipe, std::size_t i, std::size_t count) {
  if (recipe.loop) return 1.0;
  const double t = static_cast<double>(i) / kSoundSampleRate;
  const double left = static_cast<double>(count - i) / kSoundSampleRate;
  double gain = 1.0;
  if (recipe.attackSeconds > 0.0f && t < recipe.attackSeconds) gain = t / recipe.attackSeconds;
  if (recipe.releaseSeconds > 0.0f && left < recipe.releaseSeconds) {
    const double fall = left / recipe.releaseSeconds;
    gain = std::min(gain, fall * fall);
  }
  return gain;
}

// The swell's rate: a loop's is rounded to whole swells in its length, so that it joins without a
// seam.
double TremoloHz(const SoundRecipe& recipe) {
  if (!recipe.loop || recipe.tremoloHz <= 0.0f) return recipe.tremoloHz;
  const double swells =
      std::max(1.0, std::round(static_cast<double>(recipe.tremoloHz * recipe.seconds)));
  return swells / static_cast<double>(recipe.seconds);
}

}  // namespace

std::vector<std::int16_t> SynthesizeSound(const SoundRecipe& recipe) {
  const auto count = static_cast<std::size_t>(
      std::max(0.0, std::round(static_cast<double>(recipe.seconds) * kSoundSampleRate)));
  std::vector<double> wave(count);
  SynthNoise noise;
  // The pitch glides evenly in octaves: the same factor every sample.
  const double startHz = std::max(1.0f, recipe.startHz);
  const double endHz = std::max(1.0f, recipe.endHz);
  const double glide =
      count > 1 ? std::pow(endHz / startHz, 1.0 / static_cast<double>(count - 1)) : 1.0;
  const double noiseShare = std::clamp(recipe.noise, 0.0f, 1.0f);
  const double tremoloHz = TremoloHz(recipe);
  const double tremoloDepth = std::clamp(recipe.tremoloDepth, 0.0f, 1.0f);
  // A one-pole low-pass: each sample moves this share of the way to the unfiltered one.
  const bool isFiltered = recipe.lowpassHz < SoundRecipe::kOpenFilterHz;
  const double pull = 1.0 - std::exp(-kTwoPi * recipe.lowpassHz / kSoundSampleRate);
  double hz = startHz;
  double phase = 0.0;
  double filtered = 0.0;
  double peak = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double sample = Tone(recipe.waveform, phase, noise);
    if (noiseShare > 0.0) sample = (1.0 - noiseShare) * sample + noiseShare * noise.Next();
    if (isFiltered) {
      filtered += pull * (sample - filtered);
      sample = filtered;
    }
    sample *= Envelope(recipe, i, count);
    if (tremoloDepth > 0.0 && tremoloHz > 0.0) {
      const double t = static_cast<double>(i) / kSoundSampleRate;
      sample *= 1.0 - tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremoloHz * t));
    }
    wave[i] = sample;
    peak = std::max(peak, std::abs(sample));
    phase += hz / kSoundSampleRate;
    phase -= std::floor(phase);
    hz *= glide;
  }
  std::vector<std::int16_t> samples(count, 0);
  if (peak <= 0.0) return samples;
  const double scale = std::clamp(recipe.volume, 0.0f, 1.0f) * kFullScale / peak;
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<std::int16_t>(std::lround(wave[i] * scale));
  }
  return samples;
}

}  // namespace sushi
