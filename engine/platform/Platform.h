#pragma once
// Services of the device: data folder, packaged resources, language, browser, clock.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::Platform {

// The persistent data folder (created on first use). Order of precedence:
// SetDataFolder (the --data-dir option), the AEROWISP_DATA_DIR environment
// variable, then the per-user folder (XDG_DATA_HOME on Linux, SDL's elsewhere).
std::filesystem::path DataFolder();
void SetDataFolder(std::filesystem::path folder);

// Makes what was written in the data folder outlast the program where the platform
// keeps files in memory (the browser, whose storage is IndexedDB). `done` hears
// whether that worked, on the main thread, possibly after the call has returned.
// Files on a disk need nothing: done(true) at once.
void PersistDataFolder(std::function<void(bool stored)> done);
// Replaces the platform's way of storing for PersistDataFolder (tests). An empty store restores it.
void SetDataFolderStore(std::function<void(std::function<void(bool stored)> done)> store);

// The folder of packaged resources. Precedence: SetResourceFolder, the
// installed tree (../share/aerowisp from the executable), the
// AEROWISP_ASSET_DIR environment variable, then the source tree's assets
// folder baked in at build time.
std::filesystem::path ResourceFolder();
void SetResourceFolder(std::filesystem::path folder);

// Finds a packaged resource by its path without extension ("languages/english").
// Returns the file, or nothing when no file of that stem exists. The forms with `error`
// tell a failure (the folder could not be listed, the file not read) from an absence;
// the others log such a failure as a warning.
std::optional<std::filesystem::path> FindResource(const std::string& pathWithoutExtension);
std::optional<std::filesystem::path> FindResource(const std::string& pathWithoutExtension, std::error_code& error);
// The whole text of a packaged resource, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadResourceText(const std::string& pathWithoutExtension);
std::optional<std::string> ReadResourceText(const std::string& pathWithoutExtension, std::error_code& error);

// The device's languages as lower-case codes ("de", "en"), most preferred first.
// Precedence: SetSystemLanguage (the --language option), the AEROWISP_LANGUAGE
// environment variable ("de", "de_DE.UTF-8"), then on Linux the LANGUAGE list
// in its order and the locale (LC_ALL, LC_MESSAGES, LANG; a plain C locale turns
// LANGUAGE off, as gettext does), elsewhere SDL's locales.
std::vector<std::string> SystemLanguages();
// The first of SystemLanguages(); "en" when none is known.
std::string SystemLanguage();
// The first of SystemLanguages() that is in `known`; "en" when none is.
std::string PreferredLanguage(std::initializer_list<std::string_view> known);
void SetSystemLanguage(std::string code);  // "" goes back to the device's language

// Opens an address in the system web browser; false when that failed.
bool OpenUrl(const std::string& url);
// Replaces the browser for OpenUrl (tests; hosts without one). An empty opener restores it.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

// Seconds since the Unix epoch on the local clock.
double UnixTimeSeconds();

}  // namespace engine::Platform
