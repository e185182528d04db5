/*
 * Gives a test an empty folder under the program's temporary one, removed with the object, and
 * reads or writes whole files in binary, so that bytes pass unchanged.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace oxtest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // The counter keeps two folders of one test apart: the first made in the process ends in -0, the
  // next in -1.
  static std::atomic<int> made{0};
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("folder");
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised test names
  path_ = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(made++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace oxtest
