#include "platform/store/save_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

namespace sushi {

namespace {

// An environment variable that names an absolute path, or an empty path. The XDG base directory
// rules say a relative value is to be ignored.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultSaveFolder(std::string_view game) {
  if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty()) {
    return dataHome / game;
  }
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) {
    return home / ".local" / "share" / game;
  }
  return {};
}

std::string EnsureSaveFolder(const std::filesystem::path& folder) {
  if (folder.empty()) {
    return "no save folder: set HOME or XDG_DATA_HOME to an absolute path";
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return fmt::format("cannot create save folder \"{}\": {}", folder.string(), error.message());
  }
  if (!std::filesystem::is_directory(folder, error)) {
    return fmt::format("save folder \"{}\" is not a folder", folder.string());
  }
  // Permission bits do not tell the whole story (root ignores them, a read-only mount does not
  // show in them), so write a real file and take it away again.
  const std::filesystem::path probe = folder / ".write-probe";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) {
    return fmt::format("save folder \"{}\" is not writable: {}", folder.string(),
                       std::strerror(errno));
  }
  std::fclose(file);
  std::filesystem::remove(probe, error);
  return {};
}

}  // namespace sushi
