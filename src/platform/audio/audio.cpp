/*
 * Synthesises named sounds, plays them on a backend and crossfades between two ambient loops. Load
 * builds the sounds and Upload registers them with the backend, as it also does after SetBackend
 * swaps it. Play picks a voice within the block Upload gave the sound, while SetAmbient only
 * starts a loop and sets targets that Update then moves the gains toward. Pause, mute and master
 * volume are kept here as well, so that a new backend can be given the same settings.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/silent_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/game_events.h"

namespace sushi {

namespace {
// SamplesOf returns a reference, so its empty answer has to outlive the call.
const std::vector<std::int16_t> kNoSamples;
}  // namespace

Audio::Audio(GameEvents& events) : events_(events), backend_(std::make_unique<SilentBackend>()) {}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null falls back to the silent backend, so the other methods can use `backend_` without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
  Upload();
}

void Audio::Load(const std::vector<NamedSound>& sounds) {
  sounds_.clear();
  sounds_.reserve(sounds.size());
  for (const NamedSound& each : sounds) {
    Sound sound;
    sound.name = each.name;
    sound.recipe = each.recipe;
    // At least one voice gives Play something to start, and the upper limit keeps voice indices
    // inside `startedAt`.
    sound.recipe.voices = std::clamp(sound.recipe.voices, 1, SoundRecipe::kMaxVoices);
    sound.samples = SynthesizeSound(sound.recipe);
    sounds_.push_back(std::move(sound));
  }
  // The ambient voices still point into the old sound list until Upload resets them.
  Upload();
}

// Hands every sound to the backend with its voices, and the two ambient voices; the loop that
// played goes on at full gain on the new backend.
void Audio::Upload() {
  for (Sound& sound : sounds_) {
    sound.buffer = backend_->AddBuffer(sound.samples, kSoundSampleRate);
    // Play reaches the others as `firstVoice + i`, which relies on the backend numbering voices
    // consecutively: three voices from 5 are 5, 6 and 7.
    sound.firstVoice = backend_->AddVoice();
    for (int i = 1; i < sound.recipe.voices; ++i) backend_->AddVoice();
    sound.startedAt.fill(0);
  }
  for (AmbientVoice& ambient : ambientVoices_) ambient = {.voice = backend_->AddVoice()};
  ambientNow_ = 0;
  starts_ = 0;
  ApplyMasterGain();
  backend_->SetPaused(isPaused_);
  // The name is cleared first, so it stays empty if the loaded sounds no longer include that loop.
  const std::string playing = std::move(ambientName_);
  ambientName_.clear();
  if (const Sound* sound = Find(playing)) {
    ambientName_ = playing;
    AmbientVoice& now = ambientVoices_[ambientNow_];
    now = {.voice = now.voice, .sound = sound, .gain = 1.0f, .target = 1.0f};
    backend_->Start(now.voice, sound->buffer, 1.0f, 1.0f, true);
  }
}

const std::vector<std::int16_t>& Audio::SamplesOf(std::string_view name) const {
  const Sound* sound = Find(name);
  return sound ? sound->samples : kNoSamples;
}

std::string_view Audio::NameOfBuffer(int buffer) const {
  for (const Sound& sound : sounds_) {
    if (sound.buffer == buffer) return sound.name;
  }
  return {};
}

const Audio::Sound* Audio::Find(std::string_view name) const {
  for (const Sound& sound : sounds_) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

Audio::Sound* Audio::Find(std::string_view name) {
  return const_cast<Sound*>(std::as_const(*this).Find(name));
}

void Audio::Play(std::string_view name, float volume, float pitch) {
  Sound* sound = Find(name);
  if (sound == nullptr) return;
  // A free voice, else the one started longest ago.
  int chosen = 0;
  // With all three voices busy and start counts 4, 2 and 3, the second is chosen, as 2 is the
  // smallest.
  for (int i = 0; i < sound->recipe.voices; ++i) {
    if (!backend_->IsPlaying(sound->firstVoice + i)) {
      chosen = i;
      break;
    }
    if (sound->startedAt[static_cast<std::size_t>(i)] <
        sound->startedAt[static_cast<std::size_t>(chosen)]) {
      chosen = i;
    }
  }
  sound->startedAt[static_cast<std::size_t>(chosen)] = ++starts_;
  backend_->Start(sound->firstVoice + chosen, sound->buffer, std::clamp(volume, 0.0f, 1.0f),
                  std::clamp(pitch, kMinPitch, kMaxPitch), sound->recipe.loop);
  Announce(sound->name);
}

void Audio::SetAmbient(std::string_view name) {
  // Asking for the current loop again leaves it playing instead of restarting it.
  if (name == ambientName_) return;
  const Sound* sound = Find(name);
  ambientName_ = sound ? std::string(name) : std::string();
  // An unknown or empty name gets no further than this fade-out, which leads to silence.
  ambientVoices_[ambientNow_].target = 0.0f;
  if (sound == nullptr) return;
  ambientNow_ = 1 - ambientNow_;
  AmbientVoice& next = ambientVoices_[ambientNow_];
  // The voice may still fade out an older loop: it starts again from silence.
  next = {.voice = next.voice, .sound = sound, .gain = 0.0f, .target = 1.0f};
  backend_->Start(next.voice, sound->buffer, 0.0f, 1.0f, true);
  Announce(sound->name);
}

void Audio::Update(double seconds) {
  // A frame of 0.3 seconds moves a gain by 0.2, so a full fade takes about five such frames.
  const float step = static_cast<float>(seconds) / kAmbientFadeSeconds;
  for (AmbientVoice& ambient : ambientVoices_) {
    if (ambient.sound == nullptr || ambient.gain == ambient.target) continue;
    // The min and max stop exactly on the target, which makes the equality test above dependable.
    ambient.gain = ambient.gain < ambient.target ? std::min(ambient.target, ambient.gain + step)
                                                 : std::max(ambient.target, ambient.gain - step);
    backend_->SetGain(ambient.voice, ambient.gain);
    if (ambient.gain == 0.0f) {
      backend_->Stop(ambient.voice);
      ambient.sound = nullptr;
    }
  }
}

void Audio::SetPaused(bool paused) {
  isPaused_ = paused;
  backend_->SetPaused(paused);
}

void Audio::SetMuted(bool muted) {
  // The master volume is left untouched, so unmuting restores it, including a value set while
  // muted.
  isMuted_ = muted;
  ApplyMasterGain();
}

void Audio::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterGain();
}

void Audio::ApplyMasterGain() {
  backend_->SetMasterGain(isMuted_ ? 0.0f : masterVolume_);
}

void Audio::Announce(std::string_view name) {
  if (events_.IsOn()) events_.Emit("sound", {{"name", name}});
}

}  // namespace sushi
