/*
 * Plays the mixer's sounds through OpenAL. Open and OpenLoopback each get a device and hand it to
 * WithContext, which makes a context on it current and builds the backend that owns both. Buffer
 * and voice ids are indices into buffers_ and sources_, which only grow until the destructor, so
 * an id keeps its meaning for the backend's life. The al calls name no context and act on the
 * current one, so it has to stay current while the backend is in use. Pausing notes the playing
 * sources in held_, and voices started meanwhile join them there until the pause ends.
 */
#include "platform/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fmt/format.h>

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

namespace sushi {

struct OpenAlBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

namespace {

// Turns an id from AddBuffer or AddVoice into OpenAL's own name for the object. An id outside the
// list throws std::out_of_range; a negative one becomes a huge index and throws too.
unsigned At(const std::vector<unsigned>& ids, int index) {
  return ids.at(static_cast<std::size_t>(index));
}

#ifndef __EMSCRIPTEN__
// The loopback device's functions, looked up once: they are an extension of OpenAL Soft.
struct LoopbackCalls {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT isSupported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

// The lambda runs on the first call only. Without the extension all three pointers stay null,
// which OpenLoopback tests before it uses them.
const LoopbackCalls& Loopback() {
  static const LoopbackCalls calls = [] {
    LoopbackCalls found;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return found;
    found.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    found.isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    found.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return found;
  }();
  return calls;
}
#endif

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
#ifndef __EMSCRIPTEN__
  // OpenAL Soft would print its own lines about a missing device; the game says it once. Read
  // when the library first starts, and left alone when the user set it.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    error = "no audio device could be opened";
    return nullptr;
  }
  return WithContext(device, nullptr, error);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string& error) {
  const LoopbackCalls& calls = Loopback();
  if (calls.open == nullptr || calls.isSupported == nullptr || calls.render == nullptr) {
    error = "this OpenAL has no loopback device";
    return nullptr;
  }
  ALCdevice* device = calls.open(nullptr);
  if (device == nullptr) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  if (calls.isSupported(device, sampleRate, ALC_MONO_SOFT, ALC_SHORT_SOFT) == ALC_FALSE) {
    // The device still belongs to this function here, so a refusal has to close it; once
    // WithContext is called, that duty passes on.
    alcCloseDevice(device);
    error = fmt::format("the loopback device cannot render one channel at {} Hz", sampleRate);
    return nullptr;
  }
  // Pairs of a key and its value, ended by a single 0. They repeat the format just asked about,
  // which is also the one Render's span relies on.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_MONO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            0};
  return WithContext(device, attributes, error);
}

// With one channel a frame is one sample, so the span's size is the frame count. The device's time
// moves on only through these calls: at 44100 Hz, a span of 441 samples advances it by 10 ms.
void OpenAlBackend::Render(std::span<std::int16_t> out) {
  alcMakeContextCurrent(device_->context);
  Loopback().render(device_->device, out.data(), static_cast<ALCsizei>(out.size()));
}
#endif

// Takes over the opened device: a failure closes it here, a success leaves it to the destructor.
std::unique_ptr<OpenAlBackend> OpenAlBackend::WithContext(void* opened, const int* attributes,
                                                          std::string& error) {
  auto* device = static_cast<ALCdevice*>(opened);
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    // A context can exist and still fail to become current. It goes before the device, which
    // cannot be closed while it has one.
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device refused a context";
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(
      new OpenAlBackend(std::make_unique<Device>(Device{device, context})));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, so the sources go
// first. The context is then released, destroyed, and the device closed last.
OpenAlBackend::~OpenAlBackend() {
  alcMakeContextCurrent(device_->context);
  for (unsigned source : sources_) alSourceStop(source);
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(device_->context);
  alcCloseDevice(device_->device);
}

int OpenAlBackend::AddBuffer(std::span<const std::int16_t> samples, int sampleRate) {
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL wants the size in bytes: 100 samples pass as 200.
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
               sampleRate);
  buffers_.push_back(buffer);
  return static_cast<int>(buffers_.size()) - 1;
}

int OpenAlBackend::AddVoice() {
  ALuint source = 0;
  alGenSources(1, &source);
  // Every voice plays at the listener: the game's sounds are not placed in the world.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  sources_.push_back(source);
  // Room for every voice to wait through a pause: a start while paused allocates nothing.
  held_.reserve(sources_.size());
  return static_cast<int>(sources_.size()) - 1;
}

void OpenAlBackend::Start(int voice, int buffer, float gain, float pitch, bool loop) {
  const ALuint source = At(sources_, voice);
  // OpenAL refuses a new AL_BUFFER on a source that is playing or paused, so the voice has to stop
  // first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(At(buffers_, buffer)));
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // A voice started while paused waits with the others.
  if (isPaused_) {
    held_.push_back(source);
  } else {
    alSourcePlay(source);
  }
}

void OpenAlBackend::SetGain(int voice, float gain) {
  alSourcef(At(sources_, voice), AL_GAIN, gain);
}

void OpenAlBackend::Stop(int voice) {
  alSourceStop(At(sources_, voice));
}

// Asks OpenAL for the state each time, so a voice that reached its end reports false without a
// Stop.
bool OpenAlBackend::IsPlaying(int voice) const {
  ALint state = AL_STOPPED;
  alGetSourcei(At(sources_, voice), AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetMasterGain(float gain) {
  // The listener's gain multiplies each source's own, so muting leaves the voices' gains as they
  // were.
  alListenerf(AL_GAIN, gain);
}

void OpenAlBackend::SetPaused(bool paused) {
  // A repeated pause must do nothing: it would clear held_, find no source playing, and so forget
  // which voices to resume.
  if (paused == isPaused_) return;
  isPaused_ = paused;
  if (paused) {
    held_.clear();
    for (unsigned source : sources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      // Voices that have ended stay out of held_, or resuming would play them again from the
      // start.
      if (state != AL_PLAYING) continue;
      alSourcePause(source);
      held_.push_back(source);
    }
    return;
  }
  // Playing a paused source takes it on from where it was held; one started during the pause
  // begins at its start.
  for (unsigned source : held_) alSourcePlay(source);
  held_.clear();
}

}  // namespace sushi
