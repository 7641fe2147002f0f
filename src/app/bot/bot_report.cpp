/*
 * Turns the facts gathered during a bot run into derived figures, a terminal summary and a JSON
 * document. Both outputs only read the report's fields, and both take the longest wait from the
 * same calculation. Purchases and card levels sit in separate lists, so they are merged by time
 * wherever their joint order matters. Clock text drops fractions of a second while JSON keeps
 * tenths, so one moment can read 1:05 in the first and 65.9 in the second.
 */
#include "app/bot/bot_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sushi {

namespace {

// Times in the report, to the tenth of a second the bot looks at the game.
double Rounded(double t) {
  // The cast truncates, so the added half makes it round to the nearest tenth for times of zero or
  // more: 12.37 becomes 124.2, then 124, then 12.4.
  return static_cast<double>(static_cast<long long>(t * 10.0 + 0.5)) / 10.0;
}

std::string ShownClock(double t) {
  // Whole seconds only, and minutes are not split into hours: 125.9 shows as 2:05 and 3700 as
  // 61:40.
  const auto seconds = static_cast<long long>(t);
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace

double BotReport::LongestWait() const {
  std::vector<double> times;
  for (const Purchase& p : purchases) times.push_back(p.t);
  for (const CardLevel& c : cards) times.push_back(c.t);
  std::sort(times.begin(), times.end());
  // The end goes in after the sort so that the gap behind the last purchase counts too. With
  // events at 30 and 100 and an end at 250, the gaps are 30, 70 and 150, and the result is 150.
  // Without events it is the whole run.
  times.push_back(completedAt.value_or(seconds));
  double longest = 0.0;
  double last = 0.0;
  for (const double t : times) {
    longest = std::max(longest, t - last);
    last = t;
  }
  return longest;
}

double BotReport::IncomePerMinute(double from, double to) const {
  // An empty or reversed span would divide by zero or a negative time.
  if (to <= from) return 0.0;
  const auto earnedAt = [this](double t) {
    long long earned = 0;
    for (const Sample& s : samples) {
      // Stopping early relies on samples being stored in time order. The total is that of the last
      // sample at or before the time, and 0 before the first one. With totals 0, 50 and 120 at 0,
      // 10 and 20 seconds, the span 5 to 20 gives 120 over a quarter minute, so 480.
      if (s.t > t) break;
      earned = s.earned;
    }
    return earned;
  };
  return static_cast<double>(earnedAt(to) - earnedAt(from)) / ((to - from) / 60.0);
}

std::string BotReport::Summary() const {
  std::string text = fmt::format("bot: played {} of simulated time", ShownClock(seconds));
  text += completedAt ? fmt::format(", level complete at {}\n", ShownClock(*completedAt)) : "\n";
  // Purchases and cards in the order they came.
  std::vector<std::pair<double, std::string>> lines;
  for (const Purchase& p : purchases) lines.emplace_back(p.t, "bought " + p.name);
  for (const CardLevel& c : cards) {
    lines.emplace_back(c.t, fmt::format("{} card to level {}", c.kind, c.level));
  }
  // Only times are compared, and the stable sort keeps a purchase ahead of a card taken at the
  // same time.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, line] : lines) text += fmt::format("  {}  {}\n", ShownClock(t), line);
  text += fmt::format("  dives {}, fish caught {}\n", dives, fishCaught);
  text += fmt::format("  money earned ${}, spent ${}\n", moneyEarned, moneySpent);
  text += fmt::format("  on land {}, under water {}\n", ShownClock(landSeconds),
                      ShownClock(waterSeconds));
  text += fmt::format("  longest wait for a purchase or card {}\n", ShownClock(LongestWait()));
  const auto idlest =
      std::max_element(longestIdle.begin(), longestIdle.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (idlest != longestIdle.end()) {
    text += fmt::format("  longest a station stood idle {} ({})\n", ShownClock(idlest->second),
                        idlest->first);
  }
  if (stall) {
    text += fmt::format("  stalled at {} in {} at ({:.1f}, {:.1f}): it {}; it needs {}\n",
                        ShownClock(stall->t), stall->scene, stall->position.x, stall->position.z,
                        stall->doing, stall->waitsFor);
  }
  return text;
}

std::string BotReport::Json() const {
  nlohmann::ordered_json out;
  out["seed"] = seed;
  out["seconds"] = Rounded(seconds);
  out["complete"] = completedAt.has_value();
  out["completedAt"] = completedAt ? nlohmann::ordered_json(Rounded(*completedAt)) : nullptr;
  // Made an array up front, so that a run without purchases writes [] and not null.
  out["purchases"] = nlohmann::ordered_json::array();
  for (const Purchase& p : purchases) {
    out["purchases"].push_back({{"t", Rounded(p.t)}, {"name", p.name}});
  }
  out["cards"] = nlohmann::ordered_json::array();
  for (const CardLevel& c : cards) {
    out["cards"].push_back({{"t", Rounded(c.t)}, {"kind", c.kind}, {"level", c.level}});
  }
  out["dives"] = dives;
  out["fishCaught"] = fishCaught;
  out["moneyEarned"] = moneyEarned;
  out["moneySpent"] = moneySpent;
  out["landSeconds"] = Rounded(landSeconds);
  out["waterSeconds"] = Rounded(waterSeconds);
  out["longestWait"] = Rounded(LongestWait());
  out["longestIdle"] = nlohmann::ordered_json::object();
  for (const auto& [name, idle] : longestIdle) out["longestIdle"][name] = Rounded(idle);
  out["samples"] = nlohmann::ordered_json::array();
  for (const Sample& s : samples) {
    out["samples"].push_back(
        {{"t", Rounded(s.t)}, {"balance", s.balance}, {"earned", s.earned}, {"spent", s.spent}});
  }
  if (stall) {
    out["stall"] = {{"t", Rounded(stall->t)},
                    {"scene", stall->scene},
                    {"position", {stall->position.x, stall->position.y, stall->position.z}},
                    {"doing", stall->doing},
                    {"waitsFor", stall->waitsFor}};
  } else {
    out["stall"] = nullptr;
  }
  return out.dump(2) + "\n";
}

}  // namespace sushi
