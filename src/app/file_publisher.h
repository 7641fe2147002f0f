#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/publisher.h"

namespace sushi {

// The default publisher: one JSON line per notification, appended to a file in the save folder,
// and each notification also handed to a listener (the trace). A file that cannot be opened or
// written is reported once to `onError` and the game goes on without it.
class FilePublisher final : public Publisher {
 public:
  using Listener = std::function<void(const std::string& ev, int level, bool complete, int score)>;
  using ErrorSink = std::function<void(const std::string& message)>;

  // An empty path writes no file (a run on the memory store).
  FilePublisher(const std::filesystem::path& file, ErrorSink onError);

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void GameStarted(int level) override;
  void GameFinished(bool complete, int score) override;

 private:
  void Write(const std::string& line);
  void Fail(const std::string& what);

  std::filesystem::path path_;
  std::ofstream file_;
  ErrorSink onError_;
  bool failed_ = false;
  Listener listener_;
};

}  // namespace sushi
