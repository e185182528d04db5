/*
 * Collects log lines in one string under a mutex; TakeLog swaps it out while locked, so no line is
 * lost or returned twice.
 */
#include "host/framework/log.h"

#include <mutex>

namespace nux {
namespace {
std::mutex g_lock;
std::string& Lines() {
  static std::string lines;
  return lines;
}
}  // namespace

void Log(const std::string& line) {
  std::lock_guard<std::mutex> g(g_lock);
  Lines() += line;
  Lines() += '\n';
}

std::string TakeLog() {
  std::lock_guard<std::mutex> g(g_lock);
  std::string out;
  out.swap(Lines());
  return out;
}
}  // namespace nux
