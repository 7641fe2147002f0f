#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sushi {

// The name of the save file inside the save folder.
inline constexpr std::string_view kSaveFileName = "save.db";

// Where `game` keeps its save: `$XDG_DATA_HOME/<game>/` when XDG_DATA_HOME is set to an absolute
// path, else `$HOME/.local/share/<game>/`. Empty when neither variable gives an absolute path.
std::filesystem::path DefaultSaveFolder(std::string_view game);

// Creates `folder` (and its parents) when missing and checks that a file can be written in it.
// Returns "" when the folder is ready, else one line naming the folder and the problem.
std::string EnsureSaveFolder(const std::filesystem::path& folder);

}  // namespace sushi
