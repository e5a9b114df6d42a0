/*
 * Holds the log messages of the Singleton template outside the header, so that every instantiation
 * shares them. Instance calls them as it refuses, creates or finds an object; they only report and
 * do not change its course.
 */
#include "game/core/Singleton.h"

namespace TavrelGames::Utilities::detail {

void LogQuitting(const std::string& typeName) {
  engine::Log::Warning("[Singleton] Instance '" + typeName +
                       "' already destroyed on application quit. Won't create again - returning null.");
}

void LogMoreThanOne() {
  // Instance carries on after this message with the first object found.
  engine::Log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
      "might fix it.");
}

void LogCreated(const std::string& typeName, const std::string& objectName) {
  engine::Log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" + objectName +
                    "' was created to survive scene loads.");
}

void LogUsingExisting(const std::string& objectName) {
  engine::Log::Info("[Singleton] Using instance already created: " + objectName);
}

}  // namespace TavrelGames::Utilities::detail
