#include "platform/store/save_lock.h"

#ifndef __EMSCRIPTEN__

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace sushi {

SaveLock::~SaveLock() {
  if (fd_ >= 0) close(fd_);
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::filesystem::path SaveLock::FileFor(const std::filesystem::path& saveFile) {
  return saveFile.string() + ".lock";
}

SaveLock SaveLock::Take(const std::filesystem::path& saveFile, std::string& error) {
  const std::filesystem::path lockFile = FileFor(saveFile);
  // Close-on-exec: a program the game starts must not go on holding the save.
  const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = fmt::format("cannot lock save file \"{}\": cannot open \"{}\": {}", saveFile.string(),
                        lockFile.string(), std::strerror(errno));
    return {};
  }
  // flock rather than fcntl's record locks: those belong to the whole process and vanish when any
  // descriptor of the file closes, while this one belongs to this open file alone, so even two
  // stores of one program keep off each other's save.
  int result = 0;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int problem = errno;
    close(fd);
    if (problem == EWOULDBLOCK) {
      error = fmt::format("save file \"{}\" is in use by another running game; close it first",
                          saveFile.string());
    } else {
      error = fmt::format("cannot lock save file \"{}\" (with \"{}\"): {}", saveFile.string(),
                          lockFile.string(), std::strerror(problem));
    }
    return {};
  }
  return SaveLock(fd);
}

}  // namespace sushi

#endif  // __EMSCRIPTEN__
