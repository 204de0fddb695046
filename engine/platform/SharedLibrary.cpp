/*
 * Wraps dlopen and dlsym and keeps the first failure as text, so a caller can look up several
 * functions and check error() once.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* file) : file_(file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* why = dlerror();
  error_ = why ? why : "cannot load " + file_;
}

void* SharedLibrary::Symbol(const char* name) {
  void* found = handle_ ? dlsym(handle_, name) : nullptr;
  if (!found && error_.empty()) error_ = file_ + " has no " + name;
  return found;
}

}  // namespace engine
