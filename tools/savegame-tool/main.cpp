// savegame-tool: looks into a savegame stream and writes one from JSON.
//   savegame-tool dump FILE
//   savegame-tool write JSON-FILE OUT [--wrap]
// Exit 0 on success, 1 for unreadable input (one line on stderr), 2 for wrong usage.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SavegameJson.h"
#include "game/persistence/ByteConversions.h"
#include "game/persistence/SerializationError.h"

namespace {

using namespace TavrelGames::Aerowisp::Data;

// Failures the tool detects itself. Deriving from std::runtime_error brings them to main's
// std::exception handler, which prints the message and exits with 1.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* usage =
    "usage: savegame-tool dump FILE\n"
    "       savegame-tool write JSON-FILE OUT [--wrap]\n";

// Loads the file byte for byte; binary mode prevents line-end translation, which would alter a
// savegame stream. An empty file gives an empty vector, left for the caller's parser to judge.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("cannot open " + path);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw InputError("cannot read " + path);
  return bytes;
}

int Dump(const std::string& file) {
  StreamRoot root = ByteArrayToObject(ReadAll(file));
  // A wrapped savegame is unpacked and put in place of its wrapper, so both forms print the same
  // way below.
  if (auto* wrapper = std::get_if<SavegameAsString>(&root)) {
    auto inner = wrapper->GetSaveGame();
    if (!inner) throw InputError(file + ": the wrapped stream's root is not a Savegame");
    root = std::move(*inner);
  }
  std::cout << savegame_tool::ToJson(std::get<Savegame>(root)).dump() << "\n";
  return 0;
}

int Write(const std::string& jsonFile, const std::string& out, bool wrap) {
  const std::vector<uint8_t> text = ReadAll(jsonFile);
  // With exceptions turned off, the parser returns a discarded value on bad syntax, which lets the
  // error name the file.
  const auto json = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) throw InputError(jsonFile + ": not valid JSON");
  // Conversion and serialization finish before the output is opened with trunc, so bad JSON leaves
  // an existing file untouched.
  const Savegame savegame = savegame_tool::FromJson(json);
  const std::vector<uint8_t> stream = wrap ? ObjectToByteArray(SavegameAsString(savegame)) : ObjectToByteArray(savegame);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
  // Closing flushes buffered bytes, so the check must come after it. The stream state also still
  // shows a failed open or write.
  file.close();
  if (!file) throw InputError("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
    // A fourth argument is accepted only if it is --wrap, so the count alone tells Write whether
    // to wrap.
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "--wrap")) && args[0] == "write")
      return Write(args[1], args[2], args.size() == 4);
  } catch (const SerializationError& error) {
    std::cerr << "savegame-tool: not a valid savegame: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "savegame-tool: " << error.what() << "\n";
    return 1;
  }
  // Reached when no command matched, including a known command with the wrong number of arguments.
  std::cerr << usage;
  return 2;
}
