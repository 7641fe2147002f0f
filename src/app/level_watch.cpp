/*
 * Compares a file's modification time and size with the last look and keeps the new stamp, so that
 * a change is reported once.
 */
#include "app/level_watch.h"

#include <system_error>

namespace sushi {

LevelWatch::LevelWatch(std::filesystem::path path) : path_(std::move(path)), seen_(Look()) {}

bool LevelWatch::Step() {
  if (++steps_ < kStepsBetweenChecks) return false;
  steps_ = 0;
  return HasChanged();
}

bool LevelWatch::HasChanged() {
  const Stamp now = Look();
  if (now == seen_) return false;
  seen_ = now;
  return true;
}

LevelWatch::Stamp LevelWatch::Look() const {
  std::error_code failed;
  Stamp stamp;
  stamp.time = std::filesystem::last_write_time(path_, failed);
  // A failure gives the blank stamp, so a file that stays missing is one change.
  if (failed) return Stamp{};
  stamp.size = std::filesystem::file_size(path_, failed);
  if (failed) return Stamp{};
  stamp.exists = true;
  return stamp;
}

}  // namespace sushi
