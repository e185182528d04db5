// The resource compiler refuses bad scripts with the place of the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/child_process.h"

namespace {

// The folder of the running test executable, where the compiler oxrc is expected too. This makes
// the tests independent of the working directory.
std::string Folder() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  // readlink writes no terminator and answers -1 on failure, so the length is passed explicitly
  // and a failure gives an empty string.
  std::string p(self, size_t(n > 0 ? n : 0));
  return p.substr(0, p.rfind('/'));
}

// Compiles the script; the compiler's exit status and its message (and, when
// asked for, the source it wrote).
oxtest::ChildResult Compile(const std::string& script, std::string* source = nullptr) {
  // Tests run in parallel: each script gets a folder of its own.
  static int count = 0;
  // The process id keeps parallel test processes apart, and the counter keeps apart the scripts
  // compiled within one process.
  std::string dir = testing::TempDir() + "/oxrc_" + std::to_string(getpid()) + "_" + std::to_string(++count);
  std::filesystem::create_directories(dir);
  std::string rc = dir + "/bad.rc", out = dir + "/bad_rc.cpp";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // child starts.
  std::ofstream(rc) << script;
  std::string tool = Folder() + "/oxrc";
  auto r = oxtest::RunForked([&] {
    // execl returns only when it fails. 126 then differs from both the 0 and the 1 that the tests
    // expect of the compiler.
    execl(tool.c_str(), tool.c_str(), "-o", out.c_str(), rc.c_str(), static_cast<char*>(nullptr));
    return 126;
  });
  // Must come before the folder is removed. When the compiler wrote no file, the string ends up
  // empty.
  if (source) {
    std::ifstream in(out);
    source->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);
  return r;
}

// Each script has to end in a normal exit with status 1, not a crash, and its message has to occur
// somewhere in the error output. Messages that begin with bad.rc: check the line number as well.
TEST(ResourceCompiler, BadScriptsGiveAClearError) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "bad.rc:3: unterminated string"},
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "string id 1 defined twice"},
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n", "missing END"},
      {"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n", "string id out of range"},
      {"1 ACCELERATORS\nBEGIN\nEND\n", "ACCELERATORS resources are not supported yet"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n BOGUS 1, 2\nEND\n", "unknown dialog control"},
      {"1 DIALOGEX 0, 0, 10, 99999\nBEGIN\nEND\n", "coordinate out of range"},
      {"1 MENU\nBEGIN\n ITEM \"a\", 1\nEND\n", "expected POPUP or MENUITEM"},
      {"1 RCDATA \"no-such-file.bin\"\n", "cannot open"},
      {"1 BITMAP \"no-such-file.bmp\"\n", "cannot open"},
      {"#include \"missing.h\"\n", "cannot find missing.h"},
      {"#if 1\n", "#if without #endif"},
      {"1 VERSIONINFO FILEVERSION 1,2\nBEGIN\n BLOCK \"X\"\n BEGIN\n FOO\n END\nEND\n", "bad.rc:5: expected BLOCK or VALUE"},
      {"1 VERSIONINFO\nBEGIN\n BLOCK \"X\"\n BEGIN\n VALUE \"A\" \"B\"\n", "missing END"},
  };
  for (auto& c : cases) {
    auto r = Compile(c.script);
    EXPECT_TRUE(r.exited) << c.script;
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Overflowing arithmetic, nesting that would exhaust the stack, expansions that
// would exhaust memory and library failures all end in an error at the place.
TEST(ResourceCompiler, LimitsAndOverflowsAreErrorsWithTheFileAndLine) {
  std::string doubling = "#define A0 x\n";
  for (int i = 1; i <= 31; ++i)
    doubling += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n 0x7fffffffffffffff+1 \"a\"\nEND\n", "bad.rc:3: number out of range in expression"},
      {"STRINGTABLE\nBEGIN\n -(-0x7fffffffffffffff-1) \"a\"\nEND\n", "bad.rc:3: number out of range in expression"},
      {"STRINGTABLE\nBEGIN\n (-0x7fffffffffffffff)-2 \"a\"\nEND\n", "bad.rc:3: number out of range in expression"},
      {"#if " + Repeat("!", 50000) + "1\n#endif\n", "bad.rc:1: #if expression nested too deeply"},
      {"#if " + Repeat("(", 50000) + "1\n#endif\n", "bad.rc:1: #if expression nested too deeply"},
      {"STRINGTABLE\nBEGIN\n " + Repeat("-", 200000) + "1 \"a\"\nEND\n", "bad.rc:3: nested too deeply"},
      {"1 MENU\nBEGIN\n" + Repeat("POPUP \"p\"\nBEGIN\n", 200000), "bad.rc:402: nested too deeply"},
      {"1 VERSIONINFO\nBEGIN\n" + Repeat("BLOCK \"b\"\nBEGIN\n", 200000), "bad.rc:403: nested too deeply"},
      {doubling + "STRINGTABLE\nBEGIN\n 1 A31\nEND\n", "bad.rc:35: macro A31 expands to too much"},
      {"#if 99999999999999999999\n#endif\n", "bad.rc:1: number out of range in #if"},
      {"\n1 RCDATA \".\"\n", "bad.rc:2: cannot open"},
  };
  for (auto& c : cases) {
    auto r = Compile(c.script);
    // The message names the case here, because some of the scripts are hundreds of thousands of
    // characters long.
    EXPECT_TRUE(r.exited) << c.message;
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n" << r.err.substr(0, 300);
  }
}

// A byte that cannot start a UTF-8 sequence is the Latin-1 character of its value.
TEST(ResourceCompiler, StrayBytesInTextsAreLatin1) {
  std::string source;
  // 0x85, 0xBF and 0xF8 are 133, 191 and 248. With the a and the z around them the text has five
  // characters, so the expected bytes begin with the length 5, and each value takes four bytes,
  // lowest first.
  auto r = Compile("STRINGTABLE\nBEGIN\n 1 \"a\x85\xBF\xF8z\"\nEND\n", &source);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(source.find("5, 0, 0, 0, 97, 0, 0, 0, 133, 0, 0, 0, 191, 0, 0, 0, 248, 0, 0, 0"),
            std::string::npos)
      << source;
}

// A script with only a comment defines no resource, and that is not an error.
TEST(ResourceCompiler, AcceptsAnEmptyScript) {
  auto r = Compile("// nothing yet\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
