#pragma once
// A system library opened by its fixed file name when a feature first needs it, so
// that start-up does not load (and relocate) what the first frame does not use.
// The name is a soname the package depends on ("libcurl.so.4"), never a path from
// the user or the environment's search order beyond the system's own. It stays loaded
// until the process ends: what it made may be released by statics that outlive its owner.

#include <string>

namespace engine {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // Why the library or the last missing function could not be had: "cannot load libx.so.1: ...".
  const std::string& error() const { return error_; }

  // The function `name` as `F*`, or nullptr (error() says which is missing).
  template <typename F>
  F* Function(const char* name) {
    return reinterpret_cast<F*>(Symbol(name));
  }

 private:
  void* Symbol(const char* name);

  std::string fileName_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
