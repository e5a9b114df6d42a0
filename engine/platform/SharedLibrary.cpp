#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
  // Bound at once: a symbol the system's copy lacks fails here, not mid-call.
  handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = "cannot load " + fileName_ + ": " + dlerror();
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) error_ = fileName_ + " has no function " + name;
  return symbol;
}

}  // namespace engine
