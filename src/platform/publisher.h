#pragma once

namespace sushi {

// The publisher SDK the game reports to: a game started (with its level) and a game finished.
class Publisher {
 public:
  virtual ~Publisher() = default;
  virtual void GameStarted(int level) = 0;
  virtual void GameFinished(bool complete, int score) = 0;
};

// Accepts and drops every notification: the engine's default until the application sets one.
class NullPublisher final : public Publisher {
 public:
  void GameStarted(int /*level*/) override {}
  void GameFinished(bool /*complete*/, int /*score*/) override {}
};

}  // namespace sushi
