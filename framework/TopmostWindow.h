// The owner window for the module's message boxes: the host's main window, else
// the last top-level window of this process.
#pragma once

#include <vector>

#include "platform/win32/windef.h"

class TopmostWindow {
 public:
  TopmostWindow() = default;
  TopmostWindow(const TopmostWindow&) = delete;
  TopmostWindow& operator=(const TopmostWindow&) = delete;

  // Null when the host has no main window and the process no top-level window.
  static HWND Get();

 private:
  struct Candidate {
    HWND window;
    bool enabled;
  };
  static BOOL CALLBACK Collect(HWND window, LPARAM self);
  HWND Find();

  std::vector<Candidate> m_candidates;
};
