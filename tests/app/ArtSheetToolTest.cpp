/*
 * Tests the art sheet tool from outside, as a separate process. ArtSheet finds the tool in the
 * folder of the program named by PAIRLINK_BIN, runs it through the shell and brings back its exit
 * code and error text. One test checks the picture it writes, the other the code and message of
 * each refused call.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct ToolRun {
  int code = -1;
  std::string err;
};

// Runs the art sheet tool (built beside the game) with the given arguments.
ToolRun ArtSheet(const std::string& args) {
  const char* game = std::getenv("PAIRLINK_BIN");
  EXPECT_NE(game, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  ToolRun r;
  if (!game) return r;
  const std::string tool = std::filesystem::path(game).parent_path() / "pairlink-art-sheet";
  const std::string errPath =
      testing::TempDir() + "art_sheet_err_" + std::to_string(getpid()) + ".txt";
  const std::string cmd = "'" + tool + "' " + args + " >/dev/null 2>'" + errPath + "'";
  const int status = std::system(cmd.c_str());
  // A tool ended by a signal has no exit code and gives -1, which matches no expected code.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errPath);
  // With NUL as the delimiter, getline takes the whole text, line breaks included.
  std::getline(in, r.err, '\0');
  std::filesystem::remove(errPath);
  return r;
}

TEST(ArtSheetTool, WritesThePngWhereItIsToldAndNowhereElse) {
  const std::filesystem::path dir = testing::TempDir() + "art_sheet_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::filesystem::path sheet = dir / "sheet.png";
  for (const char* vision : {"", "--vision deuteranopia "}) {
    SCOPED_TRACE(vision);
    // The parentheses make a std::string first; vision is a plain C string, and two of those
    // cannot be added.
    ToolRun r = ArtSheet(vision + ("'" + sheet.string() + "'"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(sheet, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    // The sheet must be the folder's one entry, so a stray temporary file fails the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    // Removed so that the next pass cannot succeed on the picture of this one.
    std::filesystem::remove(sheet);
  }
  std::filesystem::remove_all(dir);
}

TEST(ArtSheetTool, MissingOrUnwritablePlacesFailWithAMessage) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  // Code 2 stands for a command line that is refused, code 1 for a valid one whose file cannot be
  // written.
  const Case cases[] = {
      {"", 2, "usage: pairlink-art-sheet FILE.png"},
      {"a.png b.png", 2, "usage: pairlink-art-sheet FILE.png"},
      {"--vision sepia a.png", 2, "--vision normal|deuteranopia|"},
      {"--vision grey", 2, "usage: pairlink-art-sheet FILE.png"},
      {"/nonexistent-folder/sheet.png", 1, "cannot write \"/nonexistent-folder/sheet.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = ArtSheet(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
