/*
 * Turns both publisher calls into one record type in a single list, so starts and finishes can be
 * compared in sequence.
 */
#pragma once

#include <vector>

#include "platform/publisher.h"

namespace sushi {

// Keeps every notification in order, for tests.
class RecordingPublisher final : public Publisher {
 public:
  // Started fills level, Finished fills complete and score; the other fields stay 0 or false.
  struct Notification {
    enum class Kind { Started, Finished };
    Kind kind = Kind::Started;
    int level = 0;
    bool complete = false;
    int score = 0;
  };

  void GameStarted(int level) override {
    notifications.push_back({Notification::Kind::Started, level, false, 0});
  }
  void GameFinished(bool complete, int score) override {
    notifications.push_back({Notification::Kind::Finished, 0, complete, score});
  }

  std::vector<Notification> notifications;
};

}  // namespace sushi
