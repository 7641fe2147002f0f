// The game killed (SIGKILL) at random moments while the bot plays on a real save file, again and
// again in a chain: after every kill the save passes SQLite's integrity check, no purchase, card
// level or tutorial goal has gone back, and a restart from it keeps every invariant. The moments
// come from a seeded generator, so the chain is the same at every run.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"
#include "support/temp_folder.h"

extern char** environ;

namespace sushi::testing {
namespace {

constexpr int kKills = 20;
// Starts that may end on their own before the kill (the level complete), on top of the kills.
constexpr int kMostStarts = kKills + 10;
constexpr int kLeastKillMilliseconds = 30;
constexpr int kMostKillMilliseconds = 400;

// Starts the bot on `save` for an hour of play; returns the process id, or -1.
pid_t StartBot(const std::filesystem::path& save) {
  const std::vector<std::string> words = {
      SUSHI_EXE, "--headless",  "--bot",     "--check-invariants",
      "--store", save.string(), "--seconds", "3600"};
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, SUSHI_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool IsProgressKey(const std::string& key) {
  const auto endsWith = [&key](const std::string& end) {
    return key.size() >= end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
  };
  return key.rfind("purchase", 0) == 0 || key.rfind("tutorial_goal", 0) == 0 || endsWith("_level");
}

// The save's integrity check ("ok" when sound) and its progress keys.
struct SaveCheck {
  std::string integrity;
  std::map<std::string, int> progress;
};

SaveCheck CheckSave(const std::filesystem::path& save) {
  SaveCheck check;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    check.integrity = sqlite3_errmsg(db);
    sqlite3_close(db);
    return check;
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    check.integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_prepare_v2(db, "SELECT key, value FROM entries WHERE kind = 'int'", -1, &statement,
                     nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (IsProgressKey(key)) check.progress[key] = sqlite3_column_int(statement, 1);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return check;
}

TEST(BotKill, TwentyKillsInAChainLoseNoProgressAndDamageNoSave) {
  const TempFolder folder;
  const std::filesystem::path save = folder / "save.db";
  std::mt19937 moments(27);
  std::uniform_int_distribution<int> wait(kLeastKillMilliseconds, kMostKillMilliseconds);
  std::map<std::string, int> highest;
  int kills = 0;
  for (int start = 0; start < kMostStarts && kills < kKills; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const pid_t pid = StartBot(save);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait(moments)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      ++kills;
    } else {
      // Ended before the kill: the level was complete, with every invariant kept.
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    // Killed before it opened the save: nothing to check yet.
    if (!std::filesystem::exists(save)) continue;
    const SaveCheck check = CheckSave(save);
    EXPECT_EQ(check.integrity, "ok");
    for (const auto& [key, value] : check.progress) {
      int& most = highest[key];
      EXPECT_GE(value, most) << "\"" << key << "\" went back";
      most = std::max(most, value);
    }
    for (const auto& [key, value] : highest) {
      EXPECT_TRUE(check.progress.count(key)) << "\"" << key << "\" is gone from the save";
    }

    // A restart from the save plays on with every invariant kept.
    const ProcessResult restart =
        RunProcess(std::string(SUSHI_EXE) + " --headless --bot --check-invariants --seconds 5" +
                   " --store " + save.string());
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_EQ(restart.output.find("invariant:"), std::string::npos) << restart.output;
  }
  EXPECT_EQ(kills, kKills);
  EXPECT_FALSE(highest.empty());
}

}  // namespace
}  // namespace sushi::testing
