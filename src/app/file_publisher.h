#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/publisher.h"

namespace sushi {

// The default publisher: one JSON line per notification, appended to a file in the save folder,
// and each notification also handed to a listener (the trace).
class FilePublisher final : public Publisher {
 public:
  using Listener = std::function<void(const std::string& ev, int level, bool complete, int score)>;

  // An empty path writes no file (a run on the memory store).
  explicit FilePublisher(const std::filesystem::path& file);

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void GameStarted(int level) override;
  void GameFinished(bool complete, int score) override;

 private:
  void Write(const std::string& line);

  std::ofstream file_;
  Listener listener_;
};

}  // namespace sushi
