/*
 * Converts the text in two passes, one to measure and one to write, into a single buffer sent to
 * stderr.
 */
#include "foundation/BootLog.h"

#include <cstdio>
#include <string>

#include "platform/win32/codepage.h"

namespace WYK {

void WriteBootLogLine(const String& text) {
  std::string line = "WYKBOOTLOG: ";
  int n = WideCharToMultiByte(CP_UTF8, 0, text.CStr(), -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminating zero, so empty text gives 1 and failure 0; both log only
  // the prefix.
  if (n > 1) {
    std::size_t at = line.size();
    line.resize(at + std::size_t(n));
    WideCharToMultiByte(CP_UTF8, 0, text.CStr(), -1, &line[at], n, nullptr, nullptr);
    line.resize(at + std::size_t(n) - 1);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace WYK
