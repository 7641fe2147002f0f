// Two games on one save, as a player could start them: the second start says the save is in use
// and stops without touching it, and a game that is killed leaves no lock behind.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/run_process.h"

extern char** environ;

namespace sushi {
namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessResult;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;

// The game started in the background on the save at `save`, running (far) longer than any test;
// killed when the test ends, whatever happens.
class RunningGame {
 public:
  RunningGame(const fs::path& save, const fs::path& output) {
    const std::vector<std::string> arguments = {SUSHI_EXE, "--headless", "--seconds",
                                                "100000",  "--store",    save.string()};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, SUSHI_EXE, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningGame() { Kill(); }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  bool IsStarted() const { return pid_ > 0; }
  // Whether the game is still there (running or stopped), not ended by itself.
  bool IsAlive() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }
  // Halts the game where it is, its save open and locked: its own writes then cannot blur what
  // another start does to the files.
  void Stop() { kill(pid_, SIGSTOP); }
  // As the system kills a game: no chance to close anything. Returns whether it died of it.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
};

// Every file of the folder, name to bytes.
std::map<std::string, std::string> SaveFolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return contents;
}

std::string FileNames(const std::map<std::string, std::string>& contents) {
  std::string names;
  for (const auto& [name, bytes] : contents) {
    names += fmt::format("{} ({} bytes) ", name, bytes.size());
  }
  return names;
}

TEST(SaveLockRun, ASecondGameOnASaveInUseStopsWithoutTouchingItAndAKilledGameLeavesNoLock) {
  TempFolder data;     // XDG_DATA_HOME: the default save is data/sushi/save.db
  TempFolder outputs;  // what the first game prints, kept out of the save folder
  const fs::path folder = data / "sushi";
  const fs::path save = folder / "save.db";
  const std::string atDefault = fmt::format("XDG_DATA_HOME={} {}", data.path().string(), SUSHI_EXE);
  ASSERT_EQ(RunProcess(atDefault + " --headless --seconds 1").exitCode, 0);

  RunningGame first(save, outputs / "first.txt");
  ASSERT_TRUE(first.IsStarted());
  // The save is open once SQLite keeps its -wal file beside it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!fs::exists(folder / "save.db-wal") && first.IsAlive() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(first.IsAlive()) << ReadFile(outputs / "first.txt");
  ASSERT_TRUE(fs::exists(folder / "save.db-wal")) << "the first game never opened its save";
  first.Stop();
  const std::map<std::string, std::string> before = SaveFolderFiles(folder);

  const std::string inUse = fmt::format(
      "save file \"{}\" is in use by another running game; close it first", save.string());
  struct SecondStart {
    const char* name;
    std::string command;
  };
  const SecondStart secondStarts[] = {
      {"the same file named with --store",
       fmt::format("{} --headless --seconds 1 --store {}", SUSHI_EXE, save.string())},
      {"the default save", atDefault + " --headless --seconds 1"},
      {"with a trace", atDefault + " --headless --seconds 1 --trace " + (outputs / "t").string()},
  };
  for (const SecondStart& second : secondStarts) {
    SCOPED_TRACE(second.name);
    const ProcessResult run = RunProcess(second.command);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr(inUse));
    const std::map<std::string, std::string> after = SaveFolderFiles(folder);
    EXPECT_TRUE(after == before) << "before: " << FileNames(before)
                                 << "\nafter: " << FileNames(after);
  }

  // A game in memory shares nothing, so it takes no lock.
  const ProcessResult inMemory = RunProcess(atDefault + " --headless --seconds 1 --memory-store");
  EXPECT_EQ(inMemory.exitCode, 0) << inMemory.output;
  EXPECT_TRUE(SaveFolderFiles(folder) == before);

  ASSERT_TRUE(first.Kill());
  const ProcessResult afterKill = RunProcess(atDefault + " --headless --seconds 1");
  EXPECT_EQ(afterKill.exitCode, 0) << afterKill.output;
  EXPECT_THAT(afterKill.output, Not(HasSubstr("in use")));
  EXPECT_THAT(afterKill.output, Not(HasSubstr("save file")));
}

}  // namespace
}  // namespace sushi
