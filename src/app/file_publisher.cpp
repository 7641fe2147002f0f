/*
 * Appends each game start and finish to a file as a JSON line and hands the same values to a
 * listener. GameStarted and GameFinished build the line, Write puts it on disk, and Fail turns
 * writing off after the first error, while the listener is still called.
 */
#include "app/file_publisher.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace sushi {

FilePublisher::FilePublisher(const std::filesystem::path& file, ErrorSink onError)
    : path_(file), onError_(std::move(onError)) {
  if (file.empty()) return;
  // Cleared first so that Fail does not report an error left by an earlier call; if it stays 0,
  // the reason reads "unknown error".
  errno = 0;
  file_.open(file, std::ios::out | std::ios::app);
  if (!file_.is_open()) Fail("opened");
}

void FilePublisher::GameStarted(int level) {
  Write(fmt::format(R"({{"event":"game_started","level":{}}})", level));
  if (listener_) listener_("sdk.started", level, false, 0);
}

void FilePublisher::GameFinished(bool complete, int score) {
  Write(fmt::format(R"({{"event":"game_finished","complete":{},"score":{}}})", complete, score));
  if (listener_) listener_("sdk.finished", 0, complete, score);
}

void FilePublisher::Write(const std::string& line) {
  if (!file_.is_open() || failed_) return;
  errno = 0;
  file_ << line << '\n';
  file_.flush();
  if (!file_) Fail("written");
}

void FilePublisher::Fail(const std::string& what) {
  failed_ = true;
  const std::string reason = errno != 0 ? std::strerror(errno) : "unknown error";
  if (onError_) {
    onError_(
        fmt::format("The notification file {} could not be {} ({}); notifications go on "
                    "without it",
                    path_.string(), what, reason));
  }
}

}  // namespace sushi
