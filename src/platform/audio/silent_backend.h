#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"

namespace sushi {

// Plays nothing: headless runs, tests, a machine without an audio device, --mute. A voice plays
// from its start until it is stopped or started again, as no time passes for it. It can keep a
// log of the starts for tests (off by default, so that a start costs nothing).
class SilentBackend final : public AudioBackend {
 public:
  struct Started {
    int voice = 0;
    int buffer = 0;
    float gain = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
  };

  bool keepsLog = false;
  const std::vector<Started>& log() const { return log_; }
  float masterGain() const { return masterGain_; }
  bool isPaused() const { return isPaused_; }
  float GainOf(int voice) const;

  int AddBuffer(std::span<const std::int16_t> samples, int sampleRate) override;
  int AddVoice() override;
  void Start(int voice, int buffer, float gain, float pitch, bool loop) override;
  void SetGain(int voice, float gain) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  void SetPaused(bool paused) override { isPaused_ = paused; }

 private:
  struct Voice {
    bool isPlaying = false;
    float gain = 0.0f;
  };

  int buffers_ = 0;
  std::vector<Voice> voices_;
  std::vector<Started> log_;
  float masterGain_ = 1.0f;
  bool isPaused_ = false;
};

}  // namespace sushi
