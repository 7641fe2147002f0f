/*
 * Checks where the save folder is placed and whether it can be made ready for use. The placement
 * test changes the process's environment through a scoped guard that puts the old values back. The
 * other tests mostly work in a temporary folder and read the outcome from EnsureSaveFolder's
 * message, which is empty on success.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "platform/store/save_folder.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;

// Sets (or, with no value, unsets) an environment variable until the end of the scope.
class ScopedEnvironment {
 public:
  // The old value is copied before the change, since setenv may invalidate the pointer getenv
  // gave. `name` is kept as a pointer and must outlive the guard.
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnvironment() { Apply(old_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // An empty value and no value differ: "" leaves the variable set but empty, while nullopt
  // removes it. The table of cases uses both.
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SaveFolder, FollowsXdgDataHomeAndFallsBackToHome) {
  struct Case {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    const char* folder;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME wins", "/data", "/home/ada", "/data/sushi"},
      {"without XDG_DATA_HOME, under HOME", std::nullopt, "/home/ada",
       "/home/ada/.local/share/sushi"},
      {"an empty XDG_DATA_HOME is ignored", "", "/home/ada", "/home/ada/.local/share/sushi"},
      {"a relative XDG_DATA_HOME is ignored", "data", "/home/ada", "/home/ada/.local/share/sushi"},
      {"XDG_DATA_HOME alone is enough", "/data", std::nullopt, "/data/sushi"},
      {"neither gives no folder", std::nullopt, std::nullopt, ""},
      {"a relative HOME gives no folder", std::nullopt, "ada", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both guards end with each turn of the loop, so no case sees the values of the one before.
    ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(DefaultSaveFolder("sushi"), fs::path(c.folder));
  }
}

TEST(SaveFolder, EnsureCreatesMissingFoldersAndLeavesNothingInThem) {
  TempFolder temp;
  const fs::path folder = temp.path() / "share" / "sushi";
  EXPECT_EQ(EnsureSaveFolder(folder), "");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(EnsureSaveFolder(folder), "") << "an existing folder is fine too";
}

TEST(SaveFolder, EnsureNamesAFolderThatCannotBeCreated) {
  TempFolder temp;
  std::ofstream(temp.path() / "afile") << "a regular file, so nothing can be made under it";
  const fs::path folder = temp.path() / "afile" / "sub";
  const std::string message = EnsureSaveFolder(folder);
  EXPECT_NE(message.find("\"" + folder.string() + "\""), std::string::npos) << message;
}

TEST(SaveFolder, EnsureNamesAFolderThatCannotBeWritten) {
  TempFolder temp;
  const fs::path folder = temp.path() / "locked";
  fs::create_directory(folder);
  // The owner may list and enter the folder but not create files in it.
  chmod(folder.c_str(), 0500);
  // Root writes whatever the permissions say; there the folder really is writable.
  const bool isLocked = !std::ofstream(folder / "try").is_open();
  // If the probe could not be created there is nothing to remove, and remove just returns false.
  fs::remove(folder / "try");
  if (!isLocked) {
    chmod(folder.c_str(), 0700);
    GTEST_SKIP() << "permissions do not stop this user from writing (root?)";
  }
  const std::string message = EnsureSaveFolder(folder);
  // Permissions are restored on this way out as on the skipped one, so no locked folder is left
  // for the clean-up.
  chmod(folder.c_str(), 0700);
  EXPECT_NE(message.find("\"" + folder.string() + "\""), std::string::npos) << message;
  EXPECT_NE(message.find("not writable"), std::string::npos) << message;
}

TEST(SaveFolder, EnsureWithoutAFolderSaysWhatToSet) {
  // DefaultSaveFolder gives an empty path when neither variable is usable, so this is the message
  // for that case.
  EXPECT_NE(EnsureSaveFolder(fs::path()).find("HOME"), std::string::npos);
}

}  // namespace
}  // namespace sushi
