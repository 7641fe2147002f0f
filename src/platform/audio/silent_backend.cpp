/*
 * Keeps the bookkeeping of a sound device without any output: buffers are only counted, and each
 * voice holds a playing flag and its latest gain. Voice lookups go through at(), which throws for
 * an id AddVoice never gave.
 */
#include "platform/audio/silent_backend.h"

namespace sushi {

float SilentBackend::GainOf(int voice) const {
  return voices_.at(static_cast<std::size_t>(voice)).gain;
}

int SilentBackend::AddBuffer(std::span<const std::int16_t>, int) {
  // The samples are dropped; the count before the increment is the id, so the first is 0.
  return buffers_++;
}

int SilentBackend::AddVoice() {
  voices_.push_back({});
  return static_cast<int>(voices_.size()) - 1;
}

void SilentBackend::Start(int voice, int buffer, float gain, float pitch, bool loop) {
  voices_.at(static_cast<std::size_t>(voice)) = {.isPlaying = true, .gain = gain};
  if (keepsLog) log_.push_back({voice, buffer, gain, pitch, loop});
}

void SilentBackend::SetGain(int voice, float gain) {
  voices_.at(static_cast<std::size_t>(voice)).gain = gain;
}

void SilentBackend::Stop(int voice) {
  voices_.at(static_cast<std::size_t>(voice)).isPlaying = false;
}

bool SilentBackend::IsPlaying(int voice) const {
  return voices_.at(static_cast<std::size_t>(voice)).isPlaying;
}

}  // namespace sushi
