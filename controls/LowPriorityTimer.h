// A windowless system timer calling the object's OnTimer.
#pragma once

#include "platform/win32/timer.h"

namespace WYK {

class LowPriorityTimer {
 public:
  // 0 seconds leaves the timer stopped.
  explicit LowPriorityTimer(double seconds);
  virtual ~LowPriorityTimer();
  LowPriorityTimer(const LowPriorityTimer&) = delete;
  LowPriorityTimer& operator=(const LowPriorityTimer&) = delete;

  // (Re)starts with the interval; 0 seconds stops it.
  void Start(double seconds);
  void Stop();
  bool IsRunning() const { return id_ != 0; }

  // The interval in milliseconds for a number of seconds: rounded, at most 2147483647.
  static UINT Milliseconds(double seconds);

 protected:
  virtual void OnTimer() {}

 private:
  static void CALLBACK Procedure(HWND, UINT, UINT_PTR id, DWORD);
  UINT_PTR id_ = 0;
};

}  // namespace WYK
