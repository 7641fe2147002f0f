// The lock that keeps a second game off a save: who it keeps off, for how long, and what it says
// when it cannot be taken. That it dies with a killed game is shown with the game itself
// (tests/app/save_lock_run_test.cpp).

#include <filesystem>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "platform/store/save_lock.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;

TEST(SaveLock, KeepsEveryOtherTakerOffUntilItIsLetGo) {
  TempFolder folder;
  const fs::path save = folder / "save.db";
  std::string error;
  SaveLock held = SaveLock::Take(save, error);
  ASSERT_TRUE(held.IsHeld()) << error;
  EXPECT_EQ(error, "");
  EXPECT_TRUE(fs::is_regular_file(folder / "save.db.lock"));
  EXPECT_FALSE(fs::exists(save));  // the lock never makes the save itself

  // Another taker in the same program is kept off as one in another program would be.
  SaveLock second = SaveLock::Take(save, error);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(error, fmt::format("save file \"{}\" is in use by another running game; close it first",
                               save.string()));

  // Handing the lock on keeps it held.
  SaveLock moved = std::move(held);
  EXPECT_FALSE(held.IsHeld());
  EXPECT_TRUE(moved.IsHeld());
  error.clear();
  EXPECT_FALSE(SaveLock::Take(save, error).IsHeld());
  EXPECT_NE(error, "");

  // Letting it go frees the save, and leaves the lock file for the next game.
  moved = SaveLock();
  error.clear();
  EXPECT_TRUE(SaveLock::Take(save, error).IsHeld()) << error;
  EXPECT_TRUE(fs::is_regular_file(folder / "save.db.lock"));
}

TEST(SaveLock, EachSaveHasALockOfItsOwn) {
  TempFolder folder;
  std::string error;
  SaveLock first = SaveLock::Take(folder / "save.db", error);
  SaveLock other = SaveLock::Take(folder / "other.db", error);
  EXPECT_TRUE(first.IsHeld());
  EXPECT_TRUE(other.IsHeld()) << error;
}

TEST(SaveLock, ALockFileThatCannotBeMadeIsAnErrorNamingTheSaveAndTheLockFile) {
  TempFolder folder;
  const fs::path save = folder / "save.db";
  fs::create_directory(folder / "save.db.lock");  // a folder where the lock file should be
  std::string error;
  EXPECT_FALSE(SaveLock::Take(save, error).IsHeld());
  EXPECT_NE(error.find(fmt::format("\"{}\"", save.string())), std::string::npos) << error;
  EXPECT_NE(error.find(fmt::format("\"{}\"", (folder / "save.db.lock").string())),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("in use"), std::string::npos) << error;
}

}  // namespace
}  // namespace sushi
