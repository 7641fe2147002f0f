#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace sushi {

class Engine;
class LevelData;
class Store;

// Records a game as it is played, in the recording format (app/recording_format.h): the header
// once the save is open, then at the start of every frame a line with the frame's step and what
// the window fed it (the screen size when it changed, the pointer events, the keys that changed).
// Each line goes out whole, with its end, and a file is flushed line by line, so a game killed
// at any time leaves a recording of every frame it finished writing.
class Recorder {
 public:
  // Takes each line, with its line end; for a build without files (the browser).
  using Sink = std::function<void(const std::string& line)>;

  // Opens (and empties) the recording file; returns an error naming it, or "" on success.
  std::string Open(const std::string& path);
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  bool IsOn() const { return file_.is_open() || sink_ != nullptr; }

  // Writes the header: the level file's identity, the seed and what `store` holds of the keys the
  // game reads for `level`.
  void Begin(const std::string& levelIdentity, std::uint64_t seed, const Store& store,
             const LevelData& level);
  // Writes a line at the start of each of `engine`'s frames, from then on.
  void Attach(Engine& engine);

 private:
  void RecordFrame(Engine& engine);
  void Write(const std::string& line);

  std::ofstream file_;
  Sink sink_;
  bool hasScreen_ = false;
  glm::vec2 screen_{0.0f};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
};

}  // namespace sushi
