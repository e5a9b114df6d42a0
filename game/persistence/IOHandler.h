#pragma once
// Stores records in files under the persistent data folder: record files as
// binary object streams (replaced atomically, with the previous file kept as a
// backup), JSON text files, and packaged text resources.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace TavrelGames::Utilities {

class IOHandler {
 public:
  // Writes the record's stream to the file; false (and only a log line) when the
  // folder is missing. File system errors are thrown, leaving the file and its
  // backup as they were.
  template <class T>
  static bool SaveData(const std::string& path, const std::string& name, const T& dataclass,
                       const std::string& fileExtension) {
    return SaveBytes(path, name, fileExtension, [&] { return Aerowisp::Data::ObjectToByteArray(dataclass); });
  }

  // Reads the record from the file. A file whose bytes are not a record of this
  // kind is set aside and the backup is used; when no file exists (or none is a
  // record) the given record is returned and, if that can be written, stored.
  // A file that cannot be read at the moment (an error of the system, or not a
  // regular file) is left in place and the error is thrown.
  template <class T>
  static T LoadData(const std::string& path, const std::string& name, const T& dataclass,
                    const std::string& fileExtension) {
    std::optional<T> loaded;
    const bool found = LoadBytes(path, name, fileExtension, [&](std::span<const uint8_t> bytes) {
      auto root = Aerowisp::Data::ByteArrayToObject(bytes);
      T* record = std::get_if<T>(&root);
      if (!record) throw Aerowisp::Data::SerializationError("the file holds another kind of record");
      loaded = std::move(*record);
    });
    if (found) return std::move(*loaded);
    StoreFirstRecord(path, name, fileExtension, [&] { return Aerowisp::Data::ObjectToByteArray(dataclass); });
    return dataclass;
  }

  // Deletes the record file (and its backup, so the data does not come back).
  static void DeleteData(const std::string& path, const std::string& name);

  template <engine::JsonRecord T>
  static void SaveJson(const std::string& path, const std::string& name, const T& dataclass) {
    SaveJsonText(path, name, GetJsonStringFromObject(dataclass));
  }
  // The whole text of name + ".json", or "" when there is no such file.
  static std::string LoadJson(const std::string& path, const std::string& name);

  // Keys are the record's public fields in declaration order.
  template <engine::JsonRecord T>
  static std::string GetJsonStringFromObject(const T& objectToJson) {
    return engine::ToJson(objectToJson);
  }
  // Missing keys keep the initial values, extra keys are ignored; bad text throws engine::JsonError.
  template <engine::JsonRecord T>
  static T GetObjectFromJson(const std::string& json) {
    return engine::FromJson<T>(json);
  }

  // The text of the packaged resource path/filename, or "" (and an error line) when there is none.
  static std::string LoadJsonResourceTextFile(const std::string& path, const std::string& filename);

  // Record files are flushed to the disk before they replace the old file; benchmarks
  // switch that off to measure the rest.
  static void SetFlushToDisk(bool flush);

 private:
  static constexpr const char* FILEEXTENSION = ".xxx";

  static std::string PathOfFile(const std::string& path, const std::string& name, const std::string& fileExtension);
  static bool SaveBytes(const std::string& path, const std::string& name, const std::string& fileExtension,
                        const std::function<std::vector<uint8_t>()>& stream);
  // Like SaveBytes, but a failure is only logged: nothing is lost, and the next save tries again.
  static void StoreFirstRecord(const std::string& path, const std::string& name, const std::string& fileExtension,
                               const std::function<std::vector<uint8_t>()>& stream);
  // Tries the file, then its backup; false when neither holds a record.
  static bool LoadBytes(const std::string& path, const std::string& name, const std::string& fileExtension,
                        const std::function<void(std::span<const uint8_t>)>& decode);
  static void SaveJsonText(const std::string& path, const std::string& name, const std::string& text);
};

}  // namespace TavrelGames::Utilities
