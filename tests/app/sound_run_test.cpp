// The shipped game's sounds, heard on a silent backend that logs each start: the moments of a
// scenario make their sounds in the order they happen, the mute button's choice is kept in the
// save, and a recording of a run's sound is a WAV file with the sounds in it.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/scenario.h"
#include "content/kinds/logistics.h"
#include "content/level_data.h"
#include "platform/audio/silent_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/wav_file.h"
#include "support/quiet_app.h"
#include "support/temp_folder.h"

namespace sushi {
namespace {

// One logged start: the name its buffer resolves to and the pitch it was started at.
struct Heard {
  std::string name;
  float pitch = 0.0f;
};

std::string SoundShippedLevelPath() {
  return std::string(SUSHI_TESTS_DIR) + "/../assets/level.json";
}

// The shipped game started in-process on a scenario, its sounds logged.
class HeardGame {
 public:
  // The asserts return from this method alone, not from the test that called it, so a caller that
  // must not go on with a half-started game checks HasFatalFailure afterwards.
  void Start(const std::string& scenarioText) {
    std::string error;
    ASSERT_TRUE(LoadLevelData(SoundShippedLevelPath(), level, error)) << error;
    ASSERT_TRUE(ParseScenario(scenarioText, "s.json", scenario, error)) << error;
    auto silent = std::make_unique<SilentBackend>();
    silent->keepsLog = true;
    // The raw pointer is taken before the move, which leaves `silent` empty. From then on the
    // audio engine owns the backend and this pointer only borrows it.
    backend = silent.get();
    // Installed before the app starts, so that sounds begun during the start reach this log too.
    app.engine().audio().SetBackend(std::move(silent));
    ASSERT_TRUE(testing::StartQuiet(app, scenario, level));
  }
  void RunSeconds(double seconds) {
    // Sixty steps make a second of game time. The cast drops a part step: 0.3 s is 18 steps, and
    // 1.01 s (60.6) is 60.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) app.Step();
  }
  // Reads the log from its beginning on each call and turns buffers into names through the audio
  // engine, so it needs a Start before it: `backend` is null until then.
  std::vector<Heard> HeardSounds() {
    std::vector<Heard> heard;
    for (const SilentBackend::Started& start : backend->log()) {
      heard.push_back({std::string(app.engine().audio().NameOfBuffer(start.buffer)), start.pitch});
    }
    return heard;
  }
  // Folds neighbouring repeats into one: pay, pay, pay, purchase becomes pay, purchase, while
  // land, chef, land stays three names. The expected lists thus don't depend on how many times a
  // sound repeats in a row.
  std::vector<std::string> HeardNames() {
    std::vector<std::string> names;
    for (const Heard& each : HeardSounds()) {
      if (names.empty() || names.back() != each.name) names.push_back(each.name);
    }
    return names;
  }

  LevelData level;
  Scenario scenario;
  Application app;
  SilentBackend* backend = nullptr;
};

// Whether `names` holds `expected` in its order, with anything between.
bool HoldsInOrder(const std::vector<std::string>& names, const std::vector<std::string>& expected) {
  auto at = names.begin();
  for (const std::string& each : expected) {
    // The search goes on from `at`, not from the beginning, which is what makes the order count.
    // Taking the earliest match leaves the most names for those still to be found.
    at = std::find(at, names.end(), each);
    if (at == names.end()) return false;
    // Past the match, so one entry can't serve twice: a list with "tutorial" in two places needs
    // two separate entries in `names`.
    ++at;
  }
  return true;
}

// The shipped salmon table's seconds per sushi.
double KitchenCooldown() {
  LevelData shipped;
  std::string error;
  // EXPECT, because ASSERT's bare return doesn't compile in a function that returns a value.
  EXPECT_TRUE(LoadLevelData(std::string(SUSHI_TESTS_DIR) + "/../assets/level.json", shipped, error))
      << error;
  const LayoutEntry* table = shipped.layout.Find("SalmonTable");
  return table != nullptr ? table->Values<TableValues>().cooldown : 1.0;
}

TEST(SoundRun, TheMomentsOfAScenarioAreHeardInTheOrderTheyHappen) {
  struct Case {
    const char* what;
    const char* scenario;
    double seconds;
    // Names that must turn up in this order; other sounds may come between them, so a case lists
    // just the moments it is about.
    std::vector<std::string> heard;
  };
  // The kitchen case takes its length from the shipped cooldown, so retuning the table doesn't cut
  // the run short: a cooldown of 1 s gives 3 + 2 * 1 = 5 s.
  const Case cases[] = {
      {"onto the first field and off it: payments, the purchase, its builds rising, the next step, "
       "a customer sitting",
       R"({ "input": [ { "at": 0, "stick": [0, -1] }, { "at": 0.8, "stick": [0, 0] },
                       { "at": 4.5, "stick": [1, 0] }, { "at": 5.2, "stick": [0, 0] } ] })",
       8.0,
       {"ambient_land", "tutorial", "pay", "purchase", "build", "tutorial", "sit"}},
      {"a dive: the splash, the sea, a tentacle's grab and the fish into the hold",
       R"({ "input": [ { "at": 0.2, "walk_to": "DiveZone" } ] })",
       8.0,
       {"ambient_land", "splash", "ambient_water", "grab", "fish"}},
      {"fish brought to the kitchen: each lands on its pile, the chef works it into sushi, which "
       "lands on the next pile",
       R"({ "hold": [ "salmon_fish", "salmon_fish", "salmon_fish" ],
            "input": [ { "at": 0.2, "walk_to": "SalmonDrop" } ] })",
       3.0 + 2.0 * KitchenCooldown(),
       {"ambient_land", "land", "chef", "land", "chef", "land"}},
      {"a card bought",
       R"({ "store": { "money": 900 }, "input": [
           { "at": 0.2, "press": "OpenUpgrades" }, { "at": 1.5, "press": "UpgradeSpeed" } ] })",
       2.0,
       {"ambient_land", "card"}},
      {"a card refused for want of money",
       R"({ "store": { "money": 0 }, "input": [
           { "at": 0.2, "press": "OpenUpgrades" }, { "at": 1.5, "press": "UpgradeSpeed" } ] })",
       2.0,
       {"ambient_land", "refused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, so neither the log nor the state of one run leaks into the next.
    HeardGame run;
    run.Start(c.scenario);
    if (::testing::Test::HasFatalFailure()) return;
    run.RunSeconds(c.seconds);
    EXPECT_TRUE(HoldsInOrder(run.HeardNames(), c.heard))
        << ::testing::PrintToString(run.HeardNames());
    run.app.Finish();
  }
}

TEST(SoundRun, EachPaymentIntoAFieldChimesHigherThanTheLast) {
  HeardGame game;
  game.Start(R"({ "input": [ { "at": 0, "stick": [0, -1] }, { "at": 0.8, "stick": [0, 0] } ] })");
  game.RunSeconds(4.5);
  std::vector<float> pitches;
  for (const Heard& each : game.HeardSounds()) {
    if (each.name == "pay") pitches.push_back(each.pitch);
  }
  // Enough payments for the comparison below to mean something; with none or one the loop would
  // pass without checking anything.
  ASSERT_GE(pitches.size(), 5u);
  for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]) << i;
  // The pitches were just shown to rise, so the last is the highest and this one check bounds them
  // all.
  EXPECT_LE(pitches.back(), 2.0f);
  game.app.Finish();
}

TEST(SoundRun, TheMuteButtonMutesTheGameAndTheSaveKeepsTheChoice) {
  // A save that says muted starts muted; a press lets the sound be heard and saves that.
  HeardGame game;
  game.Start(R"({ "store": { "sound_muted": 1 }, "input": [ { "at": 0.5, "press": "Mute" },
             { "at": 1.0, "press": "Mute" }, { "at": 1.5, "press": "Mute" } ] })");
  // The checks fall at 0.3, 0.8, 1.3 and 1.8 s: one before the first press, then one 0.3 s after
  // each press at 0.5, 1.0 and 1.5.
  game.RunSeconds(0.3);
  EXPECT_TRUE(game.app.engine().audio().IsMuted());
  EXPECT_EQ(game.backend->masterGain(), 0.0f);
  game.RunSeconds(0.5);
  EXPECT_FALSE(game.app.engine().audio().IsMuted());
  EXPECT_EQ(game.backend->masterGain(), 1.0f);
  // The fallback of -1 is neither choice, so a key missing from the store can't pass for a saved
  // 0.
  EXPECT_EQ(game.app.engine().store().GetInt("sound_muted", -1), 0);
  game.RunSeconds(0.5);
  EXPECT_TRUE(game.app.engine().audio().IsMuted());
  EXPECT_EQ(game.app.engine().store().GetInt("sound_muted", -1), 1);
  game.RunSeconds(0.5);
  EXPECT_FALSE(game.app.engine().audio().IsMuted());
  game.app.Finish();
}

TEST(SoundRecording, ARunsSoundIsRecordedToAWavFileThatIsNotSilent) {
  testing::TempFolder folder;
  LevelData level;
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(LoadLevelData(SoundShippedLevelPath(), level, error)) << error;
  // Onto the first field until it is bought.
  ASSERT_TRUE(ParseScenario(
      R"({ "input": [ { "at": 0, "stick": [0, -1] }, { "at": 0.8, "stick": [0, 0] } ] })", "s.json",
      scenario, error))
      << error;
  Application app;
  AppSettings settings;
  settings.memoryStore = true;
  settings.soundRecordingPath = (folder / "heard.wav").string();
  ASSERT_TRUE(app.Start(settings, scenario, level, error)) << error;
  app.engine().log().SetEchoToStderr(false);
  for (int i = 0; i < 5 * 60; ++i) app.Step();
  // Finish reports a failed recording as text, empty when all went well, and comes before the file
  // is read back.
  EXPECT_EQ(app.Finish(), "");

  WavFile wav;
  ASSERT_TRUE(WavFile::Read(folder / "heard.wav", wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, kSoundSampleRate);
  // 300 steps of 1/60 s are 5 s of sound. An ASSERT, since the loops below index up to exactly
  // this many samples.
  ASSERT_EQ(wav.samples.size(), 5u * kSoundSampleRate);
  // The loudest sample of each second: the sea's swell is soft, the payments and the purchase's
  // fanfare loud.
  std::vector<int> peaks;
  for (std::size_t second = 0; second < 5; ++second) {
    int peak = 0;
    for (std::size_t i = 0; i < kSoundSampleRate; ++i) {
      // Widened to int before the sign is dropped, as the magnitude of -32768 doesn't fit in 16
      // bits.
      peak = std::max(peak, std::abs(int{wav.samples[second * kSoundSampleRate + i]}));
    }
    peaks.push_back(peak);
  }
  // Integer division: 8191, about a quarter of the largest 16-bit sample.
  const int quarterScale = 32767 / 4;
  // Index n covers the second from n to n + 1, so these look at the first, third and fifth
  // seconds; the two between are left unchecked.
  EXPECT_GT(peaks[0], 0) << "the ambient loop";
  EXPECT_GT(peaks[2], quarterScale) << "the payments";
  EXPECT_GT(peaks[4], quarterScale) << "the purchase";
}

TEST(SoundRecording, ARecordingThatCannotBeWrittenIsAnErrorNamingItsPath) {
  testing::TempFolder folder;
  LevelData level;
  std::string error;
  ASSERT_TRUE(LoadLevelData(SoundShippedLevelPath(), level, error)) << error;
  Application app;
  AppSettings settings;
  settings.memoryStore = true;
  // The middle folder is never created, so the file can't be opened for writing.
  settings.soundRecordingPath = (folder / "no such folder" / "heard.wav").string();
  // The start still succeeds with such a path; the failure comes out in what Finish returns.
  ASSERT_TRUE(app.Start(settings, Scenario(), level, error)) << error;
  app.engine().log().SetEchoToStderr(false);
  app.Step();
  EXPECT_THAT(app.Finish(), ::testing::HasSubstr(settings.soundRecordingPath));
}

}  // namespace
}  // namespace sushi
