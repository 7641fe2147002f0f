/*
 * Checks the mixer by what reaches a silent backend: the log of started voices, the gain of each
 * voice and the master state. The fixture loads four sounds and records the announcements sent
 * through the event sink. Tests call the mixer and then compare the log with the announcements, or
 * advance the ambient fade by passing time to Update. No sound device or real clock is involved,
 * so voice choice and fade levels can be checked as plain numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/silent_backend.h"
#include "platform/game_events.h"

namespace sushi {
namespace {

// The mixer on a silent backend that logs each start, with the sounds it heard announced.
class AudioTest : public ::testing::Test {
 protected:
  // The mixer takes ownership of the backend, so a plain pointer is kept before the move. It is
  // good only until a test installs another backend.
  AudioTest() {
    auto silent = std::make_unique<SilentBackend>();
    silent->keepsLog = true;
    backend = silent.get();
    audio.SetBackend(std::move(silent));
    SoundRecipe pop;
    pop.voices = 2;
    // One recipe serves both ambient loops, since the crossfade needs two different names but not
    // two different sounds.
    SoundRecipe loop;
    loop.loop = true;
    loop.seconds = 1.0f;
    audio.Load({{"pop", pop}, {"chime", SoundRecipe{}}, {"sea", loop}, {"shore", loop}});
    // The second callback tells whether anyone listens; a test clears isTracing to start a sound
    // without an announcement.
    events.SetSink(
        [this](std::string_view ev, GameEvents::Fields fields) {
          announced.push_back(std::string(ev) + " " + fields["name"].get<std::string>());
        },
        [this] { return isTracing; });
  }

  std::vector<int> VoicesStarted() const {
    std::vector<int> voices;
    for (const SilentBackend::Started& start : backend->log()) voices.push_back(start.voice);
    return voices;
  }

  GameEvents events;
  // Declared after the events it refers to, so it is built after them and destroyed before them.
  Audio audio{events};
  SilentBackend* backend = nullptr;
  std::vector<std::string> announced;
  bool isTracing = true;
};

TEST_F(AudioTest, ASoundPlaysOnAFreeVoiceAndOneTooManyStealsTheOldest) {
  audio.Play("pop");
  audio.Play("pop");
  audio.Play("pop");  // both voices play: the first one started is taken again
  // Voice numbers are compared relative to the first one, so the test does not depend on where the
  // backend starts counting.
  const int first = VoicesStarted()[0];
  EXPECT_EQ(VoicesStarted(), (std::vector<int>{first, first + 1, first}));
  // The second voice is now the oldest; once it has stopped, it is free anyway.
  audio.Play("pop");
  EXPECT_EQ(VoicesStarted().back(), first + 1);
  backend->Stop(first);
  audio.Play("pop");
  EXPECT_EQ(VoicesStarted().back(), first);
  // Another sound has voices of its own.
  audio.Play("chime");
  EXPECT_GT(VoicesStarted().back(), first + 1);
  EXPECT_EQ(audio.NameOfBuffer(backend->log().back().buffer), "chime");
}

TEST_F(AudioTest, EachSoundStartedIsAnnouncedAndAnUnknownNamePlaysNothing) {
  audio.Play("chime", 0.5f, 1.5f);
  audio.Play("thunder");
  audio.SetAmbient("sea");
  isTracing = false;
  audio.Play("chime");
  // Three starts reach the backend but two are announced: the unknown name starts nothing, and the
  // last chime plays while tracing is off.
  EXPECT_EQ(announced, (std::vector<std::string>{"sound chime", "sound sea"}));
  ASSERT_EQ(backend->log().size(), 3u);
  EXPECT_EQ(backend->log()[0].gain, 0.5f);
  EXPECT_EQ(backend->log()[0].pitch, 1.5f);
  EXPECT_FALSE(audio.Has("thunder"));
}

TEST_F(AudioTest, VolumeAndPitchAreHeldWithinTheirRanges) {
  struct Case {
    float volume;
    float pitch;
    float gain;
    float playedPitch;
  };
  // The first two columns are what is asked for, the last two what must be played. The outer rows
  // overshoot both ranges; the last lies inside them and must pass unchanged.
  const Case cases[] = {
      {2.0f, 10.0f, 1.0f, Audio::kMaxPitch},
      {-1.0f, 0.0f, 0.0f, Audio::kMinPitch},
      {0.3f, 0.5f, 0.3f, 0.5f},
  };
  for (const Case& c : cases) {
    audio.Play("chime", c.volume, c.pitch);
    EXPECT_EQ(backend->log().back().gain, c.gain);
    EXPECT_EQ(backend->log().back().pitch, c.playedPitch);
  }
}

TEST_F(AudioTest, TheAmbientLoopCrossfadesToTheNextOverTheFadeTime) {
  audio.SetAmbient("shore");
  const int shore = backend->log().back().voice;
  EXPECT_TRUE(backend->log().back().loop);
  EXPECT_EQ(backend->GainOf(shore), 0.0f);
  audio.Update(Audio::kAmbientFadeSeconds / 2);
  EXPECT_FLOAT_EQ(backend->GainOf(shore), 0.5f);
  // Half a fade plus a whole one is one and a half, so this also checks that the gain stops at 1.
  audio.Update(Audio::kAmbientFadeSeconds);
  EXPECT_FLOAT_EQ(backend->GainOf(shore), 1.0f);
  // The same loop again changes nothing.
  audio.SetAmbient("shore");
  EXPECT_EQ(backend->log().size(), 1u);

  audio.SetAmbient("sea");
  const int sea = backend->log().back().voice;
  EXPECT_NE(sea, shore);
  // Both loops play during the fade and their gains add up to 1: a quarter of the way in, 0.75 and
  // 0.25.
  audio.Update(Audio::kAmbientFadeSeconds / 4);
  EXPECT_FLOAT_EQ(backend->GainOf(shore), 0.75f);
  EXPECT_FLOAT_EQ(backend->GainOf(sea), 0.25f);
  audio.Update(Audio::kAmbientFadeSeconds);
  // Reaching zero gain is not enough: the old loop has to be stopped, or it would go on holding a
  // voice unheard.
  EXPECT_FALSE(backend->IsPlaying(shore));
  EXPECT_FLOAT_EQ(backend->GainOf(sea), 1.0f);
  EXPECT_EQ(audio.ambient(), "sea");
  // To silence: the loop fades out and stops.
  audio.SetAmbient("");
  audio.Update(Audio::kAmbientFadeSeconds);
  EXPECT_FALSE(backend->IsPlaying(sea));
}

TEST_F(AudioTest, MuteMasterVolumeAndPauseReachTheBackend) {
  audio.SetMasterVolume(0.4f);
  EXPECT_FLOAT_EQ(backend->masterGain(), 0.4f);
  audio.SetMuted(true);
  EXPECT_EQ(backend->masterGain(), 0.0f);
  // A volume set while muted is kept but not passed on; it takes effect when the mute ends.
  audio.SetMasterVolume(0.8f);
  EXPECT_EQ(backend->masterGain(), 0.0f);
  audio.SetMuted(false);
  EXPECT_FLOAT_EQ(backend->masterGain(), 0.8f);
  audio.SetPaused(true);
  EXPECT_TRUE(backend->isPaused());
  // A muted game still starts its sounds, unheard: the trace sees the moment all the same.
  audio.SetMuted(true);
  audio.Play("chime");
  EXPECT_EQ(announced.back(), "sound chime");
}

TEST_F(AudioTest, ANewBackendGetsTheSoundsTheStateAndTheAmbientLoop) {
  audio.SetAmbient("sea");
  audio.SetMuted(true);
  audio.SetPaused(true);
  auto next = std::make_unique<SilentBackend>();
  next->keepsLog = true;
  SilentBackend& fresh = *next;
  audio.SetBackend(std::move(next));
  // Muting and pausing start nothing, so the one entry is the ambient loop being started again on
  // the new backend.
  ASSERT_EQ(fresh.log().size(), 1u);
  EXPECT_EQ(audio.NameOfBuffer(fresh.log()[0].buffer), "sea");
  // The loop takes up at full gain with no Update call, although it had not yet faded in on the
  // old backend.
  EXPECT_EQ(fresh.log()[0].gain, 1.0f);
  EXPECT_EQ(fresh.masterGain(), 0.0f);
  EXPECT_TRUE(fresh.isPaused());
  // The sounds were loaded once, in the fixture, so this works only if the mixer hands them on to
  // the new backend.
  audio.Play("pop");
  EXPECT_EQ(audio.NameOfBuffer(fresh.log().back().buffer), "pop");
}

}  // namespace
}  // namespace sushi
