/*
 * Ranks folder candidates passed in by the caller; the one thing asked of the machine itself is
 * whether the installed resource folder exists.
 */
#include "engine/platform/FolderChoice.h"

#include <system_error>

namespace engine::Platform {

std::filesystem::path InstalledResourceFolder(const std::filesystem::path& executableFolder) {
  // This edits the text alone: "/opt/g/bin" gives "/opt/g/share/aerowisp", whether or not that
  // exists.
  return (executableFolder / ".." / "share" / "aerowisp").lexically_normal();
}

std::filesystem::path ChooseResourceFolder(const std::filesystem::path& executableFolder, const char* environmentValue,
                                           const std::filesystem::path& buildTree) {
  std::error_code error;
  if (!executableFolder.empty()) {
    auto installed = InstalledResourceFolder(executableFolder);
    // With the error_code overload a failed lookup does not throw; it counts as no folder.
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  if (environmentValue && *environmentValue) return environmentValue;
  return buildTree;
}

std::filesystem::path UserDataHome(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) return xdgDataHome;
  if (home && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / ".local" / "share";
  return {};
}

}  // namespace engine::Platform
