#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sushi {

// What a bot run did, as it saw it: when each field was bought and each card level taken, the
// dives and catches, the money earned and spent, the time on land and under water, and the
// balance over time. Printed as a summary at the end of a run, and written as JSON for the
// balance tools (README lists the keys).
class BotReport {
 public:
  struct Purchase {
    double t = 0.0;
    std::string name;
  };
  struct CardLevel {
    double t = 0.0;
    std::string kind;
    int level = 0;
  };
  struct Sample {
    double t = 0.0;
    int balance = 0;
    long long earned = 0;
    long long spent = 0;
  };
  struct Stall {
    double t = 0.0;
    std::string scene;
    glm::vec3 position{0.0f};
    std::string doing;
    std::string waitsFor;
  };

  // Seconds between two samples of the balance.
  static constexpr double kSampleSeconds = 10.0;

  void AddPurchase(double t, const std::string& name) { purchases.push_back({t, name}); }
  void AddCard(double t, const std::string& kind, int level) { cards.push_back({t, kind, level}); }
  void AddSample(const Sample& sample) { samples.push_back(sample); }

  // The longest stretch without a purchase or a card, from the start to the end of the run (to
  // the level's completion, when it was completed).
  double LongestWait() const;
  // Money earned per minute between two times.
  double IncomePerMinute(double from, double to) const;

  // A few lines for the terminal.
  std::string Summary() const;
  // The report as one JSON document.
  std::string Json() const;

  std::uint64_t seed = 0;
  double seconds = 0.0;  // simulated seconds played
  std::optional<double> completedAt;
  std::vector<Purchase> purchases;
  std::vector<CardLevel> cards;
  int dives = 0;
  int fishCaught = 0;
  long long moneyEarned = 0;
  long long moneySpent = 0;
  double landSeconds = 0.0;
  double waterSeconds = 0.0;
  std::vector<Sample> samples;
  // Per fish stack, sushi table and counter, from when it is built: the longest stretch of land
  // time in which it stood idle (BotIdleWatch says what that is for each).
  std::map<std::string, double> longestIdle;
  std::optional<Stall> stall;
};

}  // namespace sushi
