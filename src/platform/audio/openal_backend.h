#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace sushi {

// The mixer's voices as OpenAL sources and its buffers as OpenAL buffers: Debian's OpenAL in
// the window, emscripten's (over Web Audio) in the browser, where the page's first touch or key
// resumes it, as browsers refuse sound before one.
class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the default output device; nullptr, with `error` saying why, when there is none.
  static std::unique_ptr<OpenAlBackend> Open(std::string& error);
#ifndef __EMSCRIPTEN__
  // A device that plays into memory instead of the speakers, one channel at `sampleRate`:
  // Render hands out what it would have played (recordings and tests).
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string& error);
  void Render(std::span<std::int16_t> out);
#endif
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  int AddBuffer(std::span<const std::int16_t> samples, int sampleRate) override;
  int AddVoice() override;
  void Start(int voice, int buffer, float gain, float pitch, bool loop) override;
  void SetGain(int voice, float gain) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetMasterGain(float gain) override;
  void SetPaused(bool paused) override;

 private:
  struct Device;
  explicit OpenAlBackend(std::unique_ptr<Device> device);
  static std::unique_ptr<OpenAlBackend> WithContext(void* device, const int* attributes,
                                                    std::string& error);

  // Only this backend's source includes OpenAL: its device and context stay behind this.
  std::unique_ptr<Device> device_;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> sources_;
  // The voices a pause held, to let go on again.
  std::vector<unsigned> held_;
  bool isPaused_ = false;
};

}  // namespace sushi
