#pragma once

#include <cstdint>
#include <span>

namespace sushi {

// Where the mixer's sounds are heard: a set of sample buffers and of voices that play them. Ids
// are handed out from 0 up, in the order of the calls. OpenAL in the window and the browser;
// a silent one headless, in tests and where no audio device opens.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Keeps a copy of one channel of samples at `sampleRate`; returns its id.
  virtual int AddBuffer(std::span<const std::int16_t> samples, int sampleRate) = 0;
  virtual int AddVoice() = 0;
  // Plays `buffer` on `voice` from its start, replacing what the voice played.
  virtual void Start(int voice, int buffer, float gain, float pitch, bool loop) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void Stop(int voice) = 0;
  // Whether the voice still plays (a paused one counts as playing).
  virtual bool IsPlaying(int voice) const = 0;
  // Scales every voice: the master volume, 0 when muted.
  virtual void SetMasterGain(float gain) = 0;
  // Holds every playing voice where it is, or lets them go on.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace sushi
