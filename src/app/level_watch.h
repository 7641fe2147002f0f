#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sushi {

// Notices when the level file is saved while the window runs (`--watch`): every
// `kStepsBetweenChecks` fixed steps it looks at the file's modification time and size, and
// reports a change from what it saw last.
//
// A look at the file's stamp rather than inotify: editors save by writing a new file and renaming
// it over the old one, which ends an inotify watch on the file itself; a stat four times a second
// costs nothing; and counting steps, not real time, lets a test drive the check exactly.
class LevelWatch {
 public:
  // Four times a second of game time.
  static constexpr int kStepsBetweenChecks = 15;

  // Takes the file's stamp now: a change is a change from this.
  explicit LevelWatch(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  // Called before each fixed step; true on the step whose check finds the file changed.
  bool Step();
  // Looks at the file now: whether it changed since the last look. A file that is gone (an
  // editor between writing and renaming) counts as a change, and its reading will say so.
  bool HasChanged();

 private:
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Look() const;

  std::filesystem::path path_;
  Stamp seen_;
  int steps_ = 0;
};

}  // namespace sushi
