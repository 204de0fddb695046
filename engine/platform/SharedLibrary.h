#pragma once
#include <string>
#include <type_traits>

namespace engine {

// A shared library opened at run time rather than linked, so its loading costs nothing until it is
// needed; its functions are found by name. It is never closed: threads it starts may run until
// the process ends.
class SharedLibrary {
 public:
  // Opens the library by file name (as the loader finds it).
  explicit SharedLibrary(const char* file);
  // Sets fn to the function of that name; once one is missing, or the library is, error() says so.
  template <class Fn>
  void Find(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(Symbol(name));
  }
  // Empty while the library and every function asked for were found.
  const std::string& error() const { return error_; }

 private:
  void* Symbol(const char* name);

  std::string file_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
