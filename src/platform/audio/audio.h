#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_recipe.h"

namespace sushi {

class GameEvents;

// A sound of the level by the name the game plays it by.
struct NamedSound {
  std::string name;
  SoundRecipe recipe;
};

// The game's sounds: named effects synthesised once at start, started at a volume and a pitch
// on a few voices each (one more steals the oldest), an ambient loop that crossfades to the next,
// a master volume and a mute. The engine hands it out; it plays on a silent backend until the
// application gives it a real one. Every sound started is a `sound` event for the trace, heard or
// not. Starting a sound allocates nothing (with the trace off) and costs a look-up among the
// level's few names.
class Audio {
 public:
  static constexpr float kAmbientFadeSeconds = 1.5f;
  // The pitch a start is held within.
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  explicit Audio(GameEvents& events);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Replaces the backend; the sounds loaded so far go to the new one, the ambient loop starts
  // again on it.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Synthesises every sound and hands it to the backend, in place of those loaded before.
  void Load(const std::vector<NamedSound>& sounds);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // The samples a sound was made of; empty for a name the level has not.
  const std::vector<std::int16_t>& SamplesOf(std::string_view name) const;
  // The name of the sound whose samples are the backend's `buffer`; empty for another buffer.
  std::string_view NameOfBuffer(int buffer) const;

  // Starts a sound once. `volume` scales its own; `pitch` 2 plays it an octave up and twice as
  // fast. A name the level has no sound for plays nothing.
  void Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
  // Crossfades from the ambient loop that plays to `name` (empty: to silence).
  void SetAmbient(std::string_view name);
  const std::string& ambient() const { return ambientName_; }
  // Moves the crossfade on by the frame's step (the engine calls it every frame).
  void Update(double seconds);

  // Held with the game clock: a lost focus, a hidden tab.
  void SetPaused(bool paused);
  bool IsPaused() const { return isPaused_; }
  void SetMuted(bool muted);
  bool IsMuted() const { return isMuted_; }
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

 private:
  struct Sound {
    std::string name;
    SoundRecipe recipe;
    std::vector<std::int16_t> samples;
    int buffer = 0;
    int firstVoice = 0;
    // When each voice was last started, in starts counted since load: the smallest is the oldest.
    std::array<std::uint64_t, SoundRecipe::kMaxVoices> startedAt{};
  };
  // One of the two voices the ambient loops crossfade on.
  struct AmbientVoice {
    int voice = 0;
    const Sound* sound = nullptr;
    float gain = 0.0f;
    float target = 0.0f;
  };

  const Sound* Find(std::string_view name) const;
  Sound* Find(std::string_view name);
  void Upload();
  void ApplyMasterGain();
  void Announce(std::string_view name);

  GameEvents& events_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Sound> sounds_;
  std::array<AmbientVoice, 2> ambientVoices_{};
  std::size_t ambientNow_ = 0;  // the ambient voice that fades in, or plays
  std::string ambientName_;
  std::uint64_t starts_ = 0;
  float masterVolume_ = 1.0f;
  bool isMuted_ = false;
  bool isPaused_ = false;
};

}  // namespace sushi
