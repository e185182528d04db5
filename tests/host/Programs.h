// Running the programs the build makes, and finding files of the source tree,
// for tests that check a program from the outside.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace hosttest {

// The folder of the running test program, where every program is built.
inline std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// A file of the source tree, by its path from the repository's root.
inline std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / relative;
}

// Runs the built program with the arguments and collects its output and status.
inline oxtest::ChildResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  const std::string path = (ProgramFolder() / program).string();
  return oxtest::RunForked([&] {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    return 127;
  });
}

}  // namespace hosttest
