/*
 * Keeps all timers in one locked list and turns elapsed virtual time into WM_TIMER messages.
 * SetTimer stores an absolute due time, MarkDueTimers flags the timers whose time has come, and
 * TakeTimerMessage builds a message from a flagged one for the thread that created it. Nothing
 * fires by itself: the clock has to be moved on and MarkDueTimers called.
 */
#include "platform/win32/timer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/wm_internal.h"

namespace {

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  std::uint64_t due;
  // A flag and not a count, so periods that pass before the message is read merge into one
  // WM_TIMER.
  bool pending;
  DWORD thread;
  std::uint64_t order;  // setting order, which breaks ties of the same due time
};

struct Timers {
  std::mutex lock;
  std::vector<Timer> list;
  UINT_PTR nextSystemId = 0x7FF0;
  std::uint64_t nextOrder = 0;
};
Timers& T() {
  static Timers* t = new Timers;  // lives as long as the process
  return *t;
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // An elapse of 0 becomes 10 ms, so a timer is never due at the moment it is set.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::uint64_t now = win32::clock::Now();
  std::lock_guard<std::mutex> g(T().lock);
  auto& list = T().list;
  auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) {
    return t.window == window && t.id == id && (window || id != 0);
  });
  if (it != list.end()) {
    // Setting it again restarts it and drops a WM_TIMER not yet read.
    it->interval = elapse;
    it->proc = proc;
    it->due = now + elapse;
    it->pending = false;
    it->order = T().nextOrder++;
    return window ? 1 : it->id;
  }
  // The caller's id is dropped when it matches no existing windowless timer; only the returned id
  // can kill this one.
  if (!window) id = T().nextSystemId++;
  list.push_back(Timer{window, id, elapse, proc, now + elapse, false, GetCurrentThreadId(), T().nextOrder++});
  // A window timer may have id 0, but a return of 0 means failure, so 1 is returned instead. The
  // stored id stays 0, and KillTimer must be given 0.
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::lock_guard<std::mutex> g(T().lock);
  auto& list = T().list;
  auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
  if (it == list.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  list.erase(it);
  return TRUE;
}

namespace win32::windows {

void KillWindowTimers(HWND window) {
  std::lock_guard<std::mutex> g(T().lock);
  auto& list = T().list;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == window; }), list.end());
}

// Timers already pending are skipped, as they have nothing to wait for. On false, due is left
// untouched.
bool NextTimerDue(std::uint64_t& due) {
  std::lock_guard<std::mutex> g(T().lock);
  bool any = false;
  for (const Timer& t : T().list)
    if (!t.pending && (!any || t.due < due)) {
      due = t.due;
      any = true;
    }
  return any;
}

void MarkDueTimers(std::uint64_t now) {
  std::lock_guard<std::mutex> g(T().lock);
  for (Timer& t : T().list)
    if (t.due <= now) {
      t.pending = true;
      // The next period counts from now: a late timer does not catch up.
      t.due = now + t.interval;
    }
}

bool TakeTimerMessage(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  // A range of 0 to 0 means no message filter.
  if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return false;
  std::lock_guard<std::mutex> g(T().lock);
  Timer* best = nullptr;
  for (Timer& t : T().list) {
    if (!t.pending || t.thread != thread) continue;
    if (filter && t.window != filter) continue;
    // The lowest setting order wins; restarting a timer moves it behind the others.
    if (!best || t.order < best->order) best = &t;
  }
  if (!best) return false;
  out = MSG{best->window, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), DWORD(win32::clock::Now()), {}};
  // A peek leaves the flag set, so the same message can be taken again.
  if (remove) best->pending = false;
  return true;
}

// Matches a message's lParam against the timers still in the list, so a procedure whose timer has
// been killed is no longer recognised. A timer without a procedure matches an lParam of 0.
bool IsTimerProc(HWND window, UINT_PTR id, LPARAM proc) {
  std::lock_guard<std::mutex> g(T().lock);
  for (const Timer& t : T().list)
    if (t.window == window && t.id == id && reinterpret_cast<LPARAM>(t.proc) == proc) return true;
  return false;
}

}  // namespace win32::windows

namespace win32::testhooks {
void ResetTimers() {
  std::lock_guard<std::mutex> g(T().lock);
  T().list.clear();
  // The order counter runs on, since only the relative order of timers counts.
  T().nextSystemId = 0x7FF0;
}
}  // namespace win32::testhooks
