#pragma once

#include <cstddef>
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"

namespace sushi {

class Engine;
class UiRect;
class UiText;

// The box over the running game that tells a designer why the level file they saved did not
// load: one line per problem, each naming the file, the JSON path and what is wrong there. It
// lies above every other canvas and takes no press, so the game plays on beneath it; scene loads
// keep it. Built when first shown.
class LevelProblemsNotice {
 public:
  // The most lines shown; the rest are counted, and all are in the log.
  static constexpr std::size_t kMaxLines = 14;
  // Characters a line holds before it wraps, at the box's width and text size.
  static constexpr std::size_t kLineWidth = 58;

  explicit LevelProblemsNotice(Engine& engine) : engine_(engine) {}

  // Shows `problems` (one a line) in place of what the box showed.
  void Show(const std::string& problems);
  void Hide();
  bool IsShown() const;
  // The text in the box, as wrapped; empty while it is hidden.
  std::string text() const;

  // `problems` as the box lays it out: long lines wrapped at spaces (or hard, for a long word),
  // indented, and cut to `kMaxLines` with a last line counting the rest.
  static std::string Layout(const std::string& problems);

 private:
  void Build();
  // Fits the box to `lines` lines of text, below the top of the screen.
  void Fit(std::size_t lines);

  Engine& engine_;
  Handle<GameObject> root_;
  Handle<UiRect> box_;
  Handle<UiText> text_;
};

inline constexpr const char* kLevelProblemsName = "Level Problems";

}  // namespace sushi
