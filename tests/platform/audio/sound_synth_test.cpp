#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace sushi {
namespace {

int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0,
         std::size_t to = std::string::npos) {
  int peak = 0;
  to = std::min(to, samples.size());
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

// Whole cycles of a tone between two times, counted by its rises through zero.
int RisingCrossings(const std::vector<std::int16_t>& samples, double fromSeconds,
                    double toSeconds) {
  const auto from = static_cast<std::size_t>(fromSeconds * kSoundSampleRate);
  const auto to = static_cast<std::size_t>(toSeconds * kSoundSampleRate);
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return crossings;
}

// A glide from 200 Hz to 800 Hz over half a second, two octaves evenly.
SoundRecipe Glide() {
  SoundRecipe recipe;
  recipe.waveform = Waveform::Sine;
  recipe.seconds = 0.5f;
  recipe.startHz = 200.0f;
  recipe.endHz = 800.0f;
  recipe.attackSeconds = 0.01f;
  recipe.releaseSeconds = 0.1f;
  recipe.volume = 0.5f;
  return recipe;
}

// The cycles a glide makes between two times: the integral of its pitch.
double GlideCycles(double from, double to) {
  const double perSecond = std::log(4.0) / 0.5;  // two octaves in half a second
  const auto cyclesTo = [&](double t) { return 200.0 / perSecond * std::exp(perSecond * t); };
  return cyclesTo(to) - cyclesTo(from);
}

TEST(SoundSynth, AGlideHasItsLengthItsPeakAndItsPitchSweep) {
  const std::vector<std::int16_t> samples = SynthesizeSound(Glide());
  ASSERT_EQ(samples.size(), 22050u);
  // The loudest sample is the recipe's volume of full scale.
  EXPECT_NEAR(Peak(samples), 0.5 * 32767, 1.0);
  // Early on it sings near 200 Hz, late near 800 Hz, and between as the glide says.
  struct Window {
    double from;
    double to;
  };
  for (const Window w : {Window{0.02, 0.12}, Window{0.15, 0.25}, Window{0.28, 0.38}}) {
    SCOPED_TRACE(w.from);
    EXPECT_NEAR(RisingCrossings(samples, w.from, w.to), GlideCycles(w.from, w.to), 1.5);
  }
  EXPECT_LT(RisingCrossings(samples, 0.02, 0.12), RisingCrossings(samples, 0.28, 0.38) / 2);
}

TEST(SoundSynth, TheEnvelopeRisesFromSilenceAndFallsBackToIt) {
  const std::vector<std::int16_t> samples = SynthesizeSound(Glide());
  // The first and last milliseconds are close to silent; the middle is at full volume.
  const std::size_t ms = kSoundSampleRate / 1000;
  EXPECT_LT(Peak(samples, 0, ms), 0.1 * 16384);
  EXPECT_LT(Peak(samples, samples.size() - ms), 0.01 * 16384);
  EXPECT_GT(Peak(samples, samples.size() / 2 - 10 * ms, samples.size() / 2 + 10 * ms), 0.9 * 16384);
  // A loop has no envelope: it is at full volume from its first milliseconds to its last.
  SoundRecipe loop = Glide();
  loop.loop = true;
  const std::vector<std::int16_t> looped = SynthesizeSound(loop);
  EXPECT_GT(Peak(looped, 0, 5 * ms), 0.9 * 16384);
  EXPECT_GT(Peak(looped, looped.size() - 5 * ms), 0.9 * 16384);
}

TEST(SoundSynth, EveryWaveformFillsItsVolumeAndTheSameRecipeGivesTheSameSamples) {
  for (const Waveform waveform :
       {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
    SCOPED_TRACE(static_cast<int>(waveform));
    SoundRecipe recipe = Glide();
    recipe.waveform = waveform;
    recipe.noise = 0.3f;
    recipe.lowpassHz = 2000.0f;
    const std::vector<std::int16_t> samples = SynthesizeSound(recipe);
    EXPECT_NEAR(Peak(samples), 0.5 * 32767, 1.0);
    EXPECT_EQ(SynthesizeSound(recipe), samples);
  }
}

TEST(SoundSynth, TheFilterTakesTheEdgeOffASquare) {
  SoundRecipe sharp = Glide();
  sharp.waveform = Waveform::Square;
  sharp.startHz = sharp.endHz = 100.0f;
  SoundRecipe soft = sharp;
  soft.lowpassHz = 300.0f;
  // The largest step between neighbouring samples: a square jumps at once, a filtered one leans.
  const auto largestStep = [](const std::vector<std::int16_t>& samples) {
    int step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    }
    return step;
  };
  EXPECT_GT(largestStep(SynthesizeSound(sharp)), 10 * largestStep(SynthesizeSound(soft)));
}

TEST(SoundSynth, ASilentRecipeGivesSilenceOfItsLength) {
  SoundRecipe recipe = Glide();
  recipe.volume = 0.0f;
  const std::vector<std::int16_t> samples = SynthesizeSound(recipe);
  EXPECT_EQ(samples.size(), 22050u);
  EXPECT_EQ(Peak(samples), 0);
}

}  // namespace
}  // namespace sushi
