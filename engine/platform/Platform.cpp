/*
 * Answers questions about the device by trying sources in a fixed order, beginning with a value
 * set by the host and ending with what the system or SDL reports. Those set values live in
 * function-local statics without a lock, so they must not be changed while another thread reads
 * them. Ranking folders and parsing language lists is left to the pure functions of FolderChoice
 * and LanguageChoice. Resource lookups come in pairs: the form with an error_code does the work,
 * and the other calls it and logs a failure.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FolderChoice.h"
#include "engine/platform/LanguageChoice.h"

#ifndef AW_ASSET_DIR
// A relative path, so a build that defines no folder looks under the working directory.
#define AW_ASSET_DIR "assets"
#endif

namespace engine::Platform {
namespace {

// An empty path means no override. The accessor returns a reference so that the setter can assign
// through it, and the static inside is built on first use, whatever the order of static
// initialization.
std::filesystem::path& DataFolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path& ResourceFolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

std::string& LanguageOverride() {
  static std::string code;
  return code;
}

// An empty result tells ChooseResourceFolder to skip the installed tree, which is what happens
// where /proc is not available.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : self.parent_path();
}

std::filesystem::path ChooseDataFolder() {
  if (!DataFolderOverride().empty()) return DataFolderOverride();
  if (const char* env = std::getenv("AEROWISP_DATA_DIR"); env && *env) return env;
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL takes an empty XDG_DATA_HOME at its word and writes at the file system root.
  if (auto home = UserDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); !home.empty())
    return home / "Tavrel Games" / "Aerowisp";
#endif
  // SDL allocates this string, so it is copied into a path before being freed. Desktop Linux gets
  // here just when neither XDG_DATA_HOME nor HOME gives an absolute path.
  if (char* pref = SDL_GetPrefPath("Tavrel Games", "Aerowisp")) {
    std::filesystem::path folder = pref;
    SDL_free(pref);
    return folder;
  }
  return std::filesystem::current_path() / "aerowisp-data";
}

}  // namespace

// The choice is made anew on each call, and a folder deleted meanwhile is created again. When
// creation fails the path is still returned, so callers meet the failure when they open files in
// it.
std::filesystem::path DataFolder() {
  std::filesystem::path folder = ChooseDataFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message());
  return folder;
}

void SetDataFolder(std::filesystem::path folder) { DataFolderOverride() = std::move(folder); }

namespace detail {
// The platform's own store: engine/platform/web/BrowserStorage.cpp in the page.
void StoreDataFolder(std::function<void(bool stored)> done);
#ifndef __EMSCRIPTEN__
// Calls back before returning and needs a non-empty `done`, which PersistDataFolder ensures.
void StoreDataFolder(std::function<void(bool stored)> done) { done(true); }  // the disk has it already
#endif
}  // namespace detail

namespace {
std::function<void(std::function<void(bool)>)>& DataFolderStore() {
  static std::function<void(std::function<void(bool)>)> store;
  return store;
}
}  // namespace

void PersistDataFolder(std::function<void(bool stored)> done) {
  // Calling an empty std::function throws, so a caller that wants no answer gets a callback that
  // does nothing.
  if (!done) done = [](bool) {};
  if (const auto& store = DataFolderStore())
    store(std::move(done));
  else
    detail::StoreDataFolder(std::move(done));
}

void SetDataFolderStore(std::function<void(std::function<void(bool stored)> done)> store) {
  DataFolderStore() = std::move(store);
}

std::filesystem::path ResourceFolder() {
  if (!ResourceFolderOverride().empty()) return ResourceFolderOverride();
#ifdef __EMSCRIPTEN__
  static const std::filesystem::path found("/assets");  // where the page's asset package is mounted
#else
  // Worked out once, on the first call without an override; later changes to the environment have
  // no effect, while SetResourceFolder still does.
  static const std::filesystem::path found =
      ChooseResourceFolder(ExecutableFolder(), std::getenv("AEROWISP_ASSET_DIR"), AW_ASSET_DIR);
#endif
  return found;
}

void SetResourceFolder(std::filesystem::path folder) { ResourceFolderOverride() = std::move(folder); }

std::optional<std::filesystem::path> FindResource(const std::string& pathWithoutExtension, std::error_code& error) {
  // Cleared first, so that an empty result with no error means the resource is absent.
  error.clear();
  // Resource paths come from our own data, but never let one climb out of the folder.
  std::filesystem::path relative(pathWithoutExtension);
  // Joining an absolute path with operator/ would discard the resource folder altogether.
  if (relative.is_absolute()) return std::nullopt;
  // This refuses "a/../b" as well, although that would stay inside the folder.
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  const std::filesystem::path full = ResourceFolder() / relative;
  const std::filesystem::path folder = full.parent_path();
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) return std::nullopt;
  // The whole last part is compared, not its stem, so a dot in the requested name survives: "v1.2"
  // finds "v1.2.png".
  const std::string stem = full.filename().string();
  // Directory order is unspecified, so the smallest path is kept: of "a.txt" and "a.json" the
  // result is "a.json".
  std::optional<std::filesystem::path> best;
  // A folder that exists but cannot be listed (out of file handles) is a failure, not an absence.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(ignored)) continue;
    if (it->path().stem().string() != stem) continue;
    // Deterministic choice when several extensions share a stem.
    if (!best || it->path() < *best) best = it->path();
  }
  // If listing breaks off midway, `best` is dropped, since a smaller match may not have been seen
  // yet.
  if (error) return std::nullopt;
  return best;
}

std::optional<std::filesystem::path> FindResource(const std::string& pathWithoutExtension) {
  std::error_code error;
  auto found = FindResource(pathWithoutExtension, error);
  if (error) Log::Warning("Cannot look up the packaged resource \"" + pathWithoutExtension + "\": " + error.message());
  return found;
}

std::optional<std::string> ReadResourceText(const std::string& pathWithoutExtension, std::error_code& error) {
  auto file = FindResource(pathWithoutExtension, error);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    // A stream need not set errno when opening fails; EIO then keeps the error from reading as
    // success.
    error = std::error_code(errno ? errno : EIO, std::generic_category());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets failbit on `text`, not badbit on `in`, so it gives an empty string rather
  // than nothing.
  if (in.bad()) {
    error = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return text.str();
}

std::optional<std::string> ReadResourceText(const std::string& pathWithoutExtension) {
  std::error_code error;
  auto text = ReadResourceText(pathWithoutExtension, error);
  if (error) Log::Warning("Cannot read the packaged resource \"" + pathWithoutExtension + "\": " + error.message());
  return text;
}

std::vector<std::string> SystemLanguages() {
  std::string chosen = LanguageOverride();
  if (chosen.empty())
    if (const char* env = std::getenv("AEROWISP_LANGUAGE"); env && *env) chosen = env;
  // A chosen value settles the matter even if it holds no usable code: "C" gives an empty list and
  // the device is not asked.
  if (!chosen.empty()) return LanguageCodes(chosen);
  std::string list;
#if defined(__linux__) && !defined(__ANDROID__)
  // As gettext: the LANGUAGE list in its order, then the locale; a plain C locale turns LANGUAGE off.
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) {
      locale = value;
      break;
    }
  // With LANG=C.UTF-8 and LANGUAGE=de the list ends up empty. With no locale variable set,
  // `plainC` is false and LANGUAGE still counts.
  const bool plainC = locale && LanguageCodes(locale).empty();
  if (const char* env = std::getenv("LANGUAGE"); env && !plainC) list = env;
  // LANGUAGE=fr:de with LANG=de_DE.UTF-8 makes "fr:de:de_DE.UTF-8", hence fr, de. A leading colon
  // is harmless because LanguageCodes drops empty entries.
  if (locale) list += std::string(":") + locale;
#else
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the array with an entry whose language is null, and one SDL_free releases the whole
    // array.
    for (const SDL_Locale* l = locales; l->language; ++l) list += std::string(":") + l->language;
    SDL_free(locales);
  }
#endif
  return LanguageCodes(list);
}

std::string SystemLanguage() {
  auto languages = SystemLanguages();
  return languages.empty() ? "en" : languages.front();
}

// The "en" fallback is returned even when `known` does not contain it.
std::string PreferredLanguage(std::initializer_list<std::string_view> known) {
  return FirstKnownLanguage(SystemLanguages(), known, "en");
}

void SetSystemLanguage(std::string code) { LanguageOverride() = std::move(code); }

namespace {
std::function<bool(const std::string&)>& UrlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}
}  // namespace

bool OpenUrl(const std::string& url) {
  // An installed opener decides the result alone; SDL is not tried when it returns false.
  if (const auto& opener = UrlOpener()) return opener(url);
  return SDL_OpenURL(url.c_str()) == 0;
}

void SetUrlOpener(std::function<bool(const std::string& url)> opener) { UrlOpener() = std::move(opener); }

// The system clock can be set back or forward, so differences between two calls may be negative.
double UnixTimeSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine::Platform
