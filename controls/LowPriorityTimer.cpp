/*
 * Runs timers without a window: Start registers the object under the id the system assigns, and
 * Procedure finds it by that id when the thread's message loop delivers the tick. Stop undoes both
 * steps and belongs on the thread that called Start.
 */
#include "controls/LowPriorityTimer.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace WYK {
namespace {

// Timer id to its object: the system calls one procedure for all of them.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::map<UINT_PTR, LowPriorityTimer*>& Timers() {
  static std::map<UINT_PTR, LowPriorityTimer*> timers;
  return timers;
}

}  // namespace

UINT LowPriorityTimer::Milliseconds(double seconds) {
  // Written so that NaN also gives 0, which means no timer.
  if (!(seconds > 0)) return 0;
  // Rounds to the nearest millisecond, so 0.0004 s gives 0.
  return UINT(std::min(seconds * 1000.0, 2147483647.0) + 0.5);
}

LowPriorityTimer::LowPriorityTimer(double seconds) { Start(seconds); }

LowPriorityTimer::~LowPriorityTimer() { Stop(); }

void LowPriorityTimer::Start(double seconds) {
  Stop();
  UINT ms = Milliseconds(seconds);
  if (ms == 0) return;
  UINT_PTR id = SetTimer(nullptr, 0, ms, &LowPriorityTimer::Procedure);
  if (!id) return;
  std::lock_guard<std::mutex> g(Lock());
  id_ = id;
  Timers()[id] = this;
}

void LowPriorityTimer::Stop() {
  if (!id_) return;
  KillTimer(nullptr, id_);
  std::lock_guard<std::mutex> g(Lock());
  Timers().erase(id_);
  id_ = 0;
}

void CALLBACK LowPriorityTimer::Procedure(HWND, UINT, UINT_PTR id, DWORD) {
  LowPriorityTimer* timer = nullptr;
  {
    std::lock_guard<std::mutex> g(Lock());
    auto it = Timers().find(id);
    if (it != Timers().end()) timer = it->second;
  }
  // Called outside the lock, since Start and Stop take it and OnTimer may call them.
  if (timer) timer->OnTimer();
}

}  // namespace WYK
