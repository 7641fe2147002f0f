#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/scenario.h"

namespace sushi {

// A recording of a played game: JSON lines, written as the game goes, one line a frame, so that a
// game killed halfway leaves every frame before its last.
//   {"recording":1,"level":"fnv1a64:6c1b…","seed":1,"store":{"money":120,"position_x":1.5}}
//   {"frame":0,"step":0.016666666666666666,"screen":[540,960]}
//   {"frame":1,"step":0.016666666666666666,"pointer":[["down",0,512.5,1400]]}
//   {"frame":2,"step":0.016666666666666666,"pointer":[["move",0,530,1380]],"keys":{"W":true}}
// The header gives the format version, the identity of the level file played, the seed and the
// save's contents at the start (the keys the game reads). Each frame line gives the frame's
// number (frames count from 0 without a gap) and step, and what the frame was fed at its start:
// the window's size when it changed, pointer events ([kind, pointer id, x, y] in reference
// pixels), the keys that went down or up, and the named controls pressed.
//
// Reference pixels are window pixels divided by `ReferenceScale` of the frame's screen: the
// portrait phone the UI is laid out for, whatever the window. They are written to the last bit of
// a double, so the replay turns them back into the very window pixels the game saw.
class RecordingFormat {
 public:
  static constexpr int kVersion = 1;
  static constexpr std::string_view kHeaderKey = "recording";
  // The reference screen: a portrait phone, as the game's canvases are laid out.
  static constexpr double kReferenceWidth = 1080.0;
  static constexpr double kReferenceHeight = 1920.0;

  // Window pixels per reference pixel on a screen of `size` window pixels: the reference screen
  // fitted inside it. 1 for an empty screen.
  static double ReferenceScale(glm::vec2 size);
  static glm::dvec2 ToReference(glm::vec2 windowPoint, glm::vec2 screen);
  static glm::vec2 ToWindow(glm::dvec2 referencePoint, glm::vec2 screen);

  // The identity of a level file: a hash of its bytes, as "fnv1a64:" and 16 hex digits.
  static std::string LevelIdentity(std::string_view bytes);
  // The identity of the level file at `path`; false, with `error` naming the file, when it cannot
  // be read.
  static bool ReadLevelIdentity(const std::string& path, std::string& identity, std::string& error);

  // Whether `text` is a recording: its first line is a JSON object with the header key.
  static bool IsRecording(const std::string& text);
  // Reads a recording into a scenario: the header's seed and store, and its frames. On failure
  // returns false and fills `error` with a line per problem, each naming the input, the line and
  // what is wrong.
  static bool Parse(const std::string& text, const std::string& name, Scenario& scenario,
                    std::string& error);

  // Reads one frame's input (a frame line, or an entry of a scenario's "frames"): `where` names
  // it in the problems, which go to `problem` with the place and what is wrong. False when there
  // was one.
  using Problem = std::function<void(const std::string& where, const std::string& what)>;
  static bool ReadFrame(const nlohmann::json& value, const std::string& where,
                        Scenario::FrameInput& frame, const Problem& problem);

  // A key's name in a recording ("W", "Up"), and back; false for a name the game has no key for.
  static const char* KeyName(Key key);
  static bool KeyNamed(std::string_view name, Key& key);
};

}  // namespace sushi
