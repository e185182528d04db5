/*
 * Holds one list of monitors behind a mutex, which the display queries read and the test hooks
 * replace or change. Queries return copies, so a later change does not affect a list already
 * handed out. The list starts with one 1920 by 1080 monitor at 96 dpi.
 */
#include "platform/win32/display.h"

#include <mutex>

#include "platform/win32/errors.h"
#include "platform/win32/testhooks/display_hooks.h"

namespace {

std::vector<win32::display::Monitor> DefaultMonitors() {
  return {win32::display::Monitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, 96, true}};
}

struct Display {
  std::mutex lock;
  std::vector<win32::display::Monitor> monitors = DefaultMonitors();
};

Display& State() {
  // Never destroyed, so calls made during static destruction still find a live mutex.
  static Display* d = new Display;
  return *d;
}

}  // namespace

namespace win32::display {
std::vector<Monitor> Monitors() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().monitors;
}
UINT SystemDpi() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().monitors.empty() ? 96 : State().monitors.front().dpiY;
}
}  // namespace win32::display

namespace win32::testhooks {
void SetMonitors(const std::vector<win32::display::Monitor>& monitors) {
  std::lock_guard<std::mutex> g(State().lock);
  // An empty list brings the default back, so the list always has an entry.
  State().monitors = monitors.empty() ? DefaultMonitors() : monitors;
}
void SetSystemDpi(UINT dpi) {
  std::lock_guard<std::mutex> g(State().lock);
  for (auto& m : State().monitors)
    if (m.primary) m.dpiX = m.dpiY = dpi;
}
void SetMonitorDpi(size_t index, UINT dpiX, UINT dpiY) {
  std::lock_guard<std::mutex> g(State().lock);
  // An index past the end is ignored.
  if (index < State().monitors.size()) {
    State().monitors[index].dpiX = dpiX;
    State().monitors[index].dpiY = dpiY;
  }
}
void ResetDisplay() {
  {
    std::lock_guard<std::mutex> g(State().lock);
    State().monitors = DefaultMonitors();
  }
  SetDpiQueryResult(S_OK);
}
}  // namespace win32::testhooks
