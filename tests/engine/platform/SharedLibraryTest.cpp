/*
 * Opens shared libraries by file name and looks up functions through Find, which fills a typed
 * function pointer and keeps a failure in error(). The cases use the C library of a glibc Linux
 * system, so they need libc.so.6 to be present.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/platform/SharedLibrary.h"

using namespace engine;

namespace {

using Length = size_t (*)(const char*);

TEST(SharedLibrary, FindsFunctionsAndSaysWhatIsMissing) {
  struct Case {
    const char* what;
    const char* file;
    const char* function;
    bool found;
    const char* errorNames;  // a word the error must hold
  };
  const Case cases[] = {
      {"a function of a library there is", "libc.so.6", "strlen", true, ""},
      {"a function the library lacks", "libc.so.6", "no_such_function_here", false,
       "no_such_function_here"},
      {"a library that is not there", "libno-such-library.so.9", "strlen", false,
       "libno-such-library.so.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedLibrary lib(c.file);
    // Starts as a non-null dummy, so the test fails if Find leaves the pointer alone when the
    // lookup fails instead of clearing it.
    Length length = reinterpret_cast<Length>(1);
    lib.Find(length, c.function);
    EXPECT_EQ(length != nullptr, c.found);
    EXPECT_EQ(lib.error().empty(), c.found) << lib.error();
    EXPECT_NE(lib.error().find(c.errorNames), std::string::npos) << lib.error();
    // Calling through the pointer shows that it really is strlen: "pairlink" has 8 letters.
    if (length) {
      EXPECT_EQ(length("pairlink"), 8u);
    }
  }
}

TEST(SharedLibrary, TheFirstMissingFunctionIsTheOneNamed) {
  SharedLibrary lib("libc.so.6");
  Length a = nullptr, b = nullptr, c = nullptr;
  lib.Find(a, "first_missing_one");
  // A failed lookup must not stop later ones, so this one still succeeds.
  lib.Find(b, "strlen");
  lib.Find(c, "second_missing_one");
  EXPECT_EQ(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_NE(lib.error().find("first_missing_one"), std::string::npos) << lib.error();
  // The second failure must neither replace nor extend the first message.
  EXPECT_EQ(lib.error().find("second_missing_one"), std::string::npos) << lib.error();
}

}  // namespace
