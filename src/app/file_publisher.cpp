#include "app/file_publisher.h"

#include <fmt/format.h>

namespace sushi {

FilePublisher::FilePublisher(const std::filesystem::path& file) {
  if (!file.empty()) file_.open(file, std::ios::out | std::ios::app);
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
  if (!file_.is_open()) return;
  file_ << line << '\n';
  file_.flush();
}

}  // namespace sushi
