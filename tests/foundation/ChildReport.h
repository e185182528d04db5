// What a test's child process reports: lines "@ key=value" on its standard
// output, read back by the parent. For scenarios whose process-wide state
// nothing resets (caches, one-time steps), run with oxtest::RunInFreshProcess.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"
#include "tests/support/child_process.h"

namespace childtest {

inline std::string Narrow(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::size_t(n) - 1);
  return out;
}

inline std::wstring Wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
  out.resize(std::size_t(n) - 1);
  return out;
}

inline void Report(const std::string& key, const std::string& value) {
  std::printf("@ %s=%s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
}
inline void Report(const std::string& key, const char* value) { Report(key, std::string(value)); }
inline void Report(const std::string& key, bool value) { Report(key, std::string(value ? "1" : "0")); }
inline void Report(const std::string& key, long long value) { Report(key, std::to_string(value)); }
inline void Report(const std::string& key, int value) { Report(key, std::to_string(value)); }

// The "@ key=value" lines of a child's output.
inline std::map<std::string, std::string> Reported(const std::string& out) {
  std::map<std::string, std::string> got;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("@ ", 0) != 0) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    got[line.substr(2, eq - 2)] = line.substr(eq + 1);
  }
  return got;
}

struct Scenario {
  const char* name;
  void (*run)();
};

// In a child: runs the scenario it was started for. In the parent: nothing.
template <std::size_t N>
void RunScenarioIfChild(const Scenario (&scenarios)[N]) {
  for (const Scenario& s : scenarios) {
    if (oxtest::IsChild(s.name)) {
      s.run();
      return;
    }
  }
  GTEST_SKIP() << "runs only as a child process";
}

}  // namespace childtest
