#pragma once

namespace sushi {

// The shape of the tone a sound starts from.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// How one of the game's sounds is made: a tone of a waveform gliding from one pitch to another,
// with white noise mixed in, shaped by an envelope, softened by a low-pass filter and scaled so
// that its loudest sample is `volume`. The designer's values: the level data's "sounds" read into
// this record.
struct SoundRecipe {
  Waveform waveform = Waveform::Sine;
  float seconds = 0.2f;
  // The pitch at the start and at the end; it glides between them evenly in octaves.
  float startHz = 440.0f;
  float endHz = 440.0f;
  // The envelope: a rise from silence, a hold, and a fall to silence at the end. A loop has none.
  float attackSeconds = 0.01f;
  float releaseSeconds = 0.1f;
  // The share of white noise in the tone, 0 to 1 (1: noise alone).
  float noise = 0.0f;
  // The cut-off of the low-pass filter; at kOpenFilterHz the filter is off.
  float lowpassHz = 20000.0f;
  // A slow swell of the loudness: its rate and how deep it dips (0: none).
  float tremoloHz = 0.0f;
  float tremoloDepth = 0.0f;
  // The loudest sample, 0 to 1 of full scale.
  float volume = 0.5f;
  // How many of this sound may play at once; one more steals the oldest.
  int voices = 3;
  // Plays on until stopped, from its end back to its start (the ambient loops).
  bool loop = false;

  static constexpr float kOpenFilterHz = 20000.0f;
  static constexpr int kMaxVoices = 8;
};

}  // namespace sushi
