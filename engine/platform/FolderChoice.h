#pragma once
// Where the game looks for its packaged resources and its per-user data, as pure
// choices over the facts of the machine, so every order can be tested.

#include <filesystem>

namespace engine::Platform {

// The resources of an installed tree: "../share/aerowisp" from the executable's
// folder, so any prefix and a moved tree work.
std::filesystem::path InstalledResourceFolder(const std::filesystem::path& executableFolder);

// The installed tree when it exists, else `environmentValue` (AEROWISP_ASSET_DIR)
// when set and not empty, else the build tree's folder.
std::filesystem::path ChooseResourceFolder(const std::filesystem::path& executableFolder, const char* environmentValue,
                                           const std::filesystem::path& buildTree);

// The base folder for per-user data: XDG_DATA_HOME when it is an absolute path
// (an empty or relative one counts as unset), else HOME/.local/share; empty when
// neither is known.
std::filesystem::path UserDataHome(const char* xdgDataHome, const char* home);

}  // namespace engine::Platform
