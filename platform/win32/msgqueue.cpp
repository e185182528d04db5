/*
 * Keeps a queue for each thread and runs the loops that read them. Posting stamps a message and
 * appends it to the queue of the window's thread; Peek looks through the sources in a fixed order,
 * and PeekMessageW, GetMessageW, RunModalLoop and the pumps are built on it. When nothing is
 * found, the waiting loops call Idle, whose script may make something due or end the wait. All
 * queues, scripts and modal filters sit in one shared Queues object behind one lock, which is
 * released before scripts, filters or window procedures are called from here.
 */
#include "platform/win32/msgqueue.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "platform/win32/clock.h"
#include "platform/win32/errors.h"
#include "platform/win32/process.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/timer.h"
#include "platform/win32/wm_internal.h"

namespace {

using win32::testhooks::IdleLoop;
using win32::testhooks::IdleResult;
using win32::testhooks::IdleScript;

// WM_QUIT is a flag and not an entry in posted, so it can be held back until posted messages and
// input have been read.
struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> cooked;  // input already turned into messages
  bool quit = false;
  int quitCode = 0;
  MSG last{};              // the message last read, for GetMessageTime and GetMessagePos
};

struct Queues {
  std::recursive_mutex lock;
  std::map<DWORD, Queue> byThread;
  IdleScript script;
  std::deque<IdleScript> steps;
  std::vector<win32::windows::MessageFilter> filters;  // running modal loops, innermost last
  std::vector<UINT> beeps;
  std::map<std::wstring, UINT> registered;
};
Queues& Q() {
  static Queues* q = new Queues;  // lives as long as the process
  return *q;
}
// Creates the thread's queue on first use. The caller must hold the lock for as long as it uses
// the reference.
Queue& Mine() { return Q().byThread[GetCurrentThreadId()]; }

// Both ends are included; 0 and 0 together mean no limit.
bool InRange(UINT msg, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

// A message for `filter`: the window itself or one of its descendants.
bool ForWindow(HWND msgWindow, HWND filter) {
  if (!filter) return true;
  if (filter == HWND(-1)) return msgWindow == nullptr;
  return msgWindow == filter || IsChild(filter, msgWindow);
}

// The time and cursor position are those of this call: the moment of posting for posted messages,
// but the moment of reading for the WM_QUIT and WM_PAINT that Peek makes up.
MSG Stamp(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  MSG msg{h, m, wp, lp, GetTickCount(), {}};
  GetCursorPos(&msg.pt);
  return msg;
}

// Takes the oldest match and leaves the messages it passes over in place, so a filtered read does
// not lose or reorder the others. The caller holds the lock.
bool Take(std::deque<MSG>& from, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (!ForWindow(it->hwnd, filter) || !InRange(it->message, first, last)) continue;
    out = *it;
    if (remove) from.erase(it);
    return true;
  }
  return false;
}

bool Peek(MSG& out, HWND filter, UINT first, UINT last, bool remove) {
  DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    Queue& q = Mine();
    if (Take(q.posted, filter, first, last, remove, out)) return true;
    if (Take(q.cooked, filter, first, last, remove, out)) return true;
  }
  // Raw input turns into messages as it is reached; that sends hit tests and the like.
  for (;;) {
    MSG m;
    bool produced = false;
    if (!win32::windows::CookInput(thread, m, produced)) break;
    // This input gave no message, so go on to the next.
    if (!produced) continue;
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    Queue& q = Mine();
    // Queued before it is matched: a message the filter refuses, or one only peeked at, stays in
    // cooked for a later read.
    q.cooked.push_back(m);
    if (Take(q.cooked, filter, first, last, remove, out)) return true;
  }
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    Queue& q = Mine();
    // The window filter is not consulted, only the message range. Peeking without removal leaves
    // the flag set, so the quit is seen again.
    if (q.quit && InRange(WM_QUIT, first, last)) {
      out = Stamp(nullptr, WM_QUIT, WPARAM(q.quitCode), 0);
      if (remove) q.quit = false;
      return true;
    }
  }
  // Nothing is removed for WM_PAINT, whatever the caller asked. The window remains due until it is
  // validated, which DispatchMessageW does after sending the message.
  if (InRange(WM_PAINT, first, last)) {
    if (HWND h = win32::windows::NextWindowToPaint(thread, filter == HWND(-1) ? nullptr : filter)) {
      out = Stamp(h, WM_PAINT, 0, 0);
      return true;
    }
  }
  if (win32::windows::TakeTimerMessage(thread, filter == HWND(-1) ? nullptr : filter, first, last, remove, out)) {
    GetCursorPos(&out.pt);
    return true;
  }
  return false;
}

// Runs for peeks without removal too, so those also change what GetMessageTime and GetMessagePos
// return.
void Remember(const MSG& m) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Mine().last = m;
}

// Set while GetMessageW's idle step runs: what the script makes due is left for
// GetMessageW to read rather than processed on the way.
thread_local int t_waitingIdle = 0;

// The idle step: the queued step, else the script, else the default.
IdleResult Idle(int kind, HWND window, int step) {
  IdleScript s;
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    // Queued steps are used up one per idle round; the standing script stays and serves each round
    // after them.
    if (!Q().steps.empty()) {
      s = std::move(Q().steps.front());
      Q().steps.pop_front();
    } else {
      s = Q().script;
    }
  }
  if (!s) return IdleResult::Finish;
  // A counter, not a flag, so that a script which itself enters GetMessageW does not clear the
  // mark of the outer wait.
  if (kind == IdleLoop::MessageLoop) ++t_waitingIdle;
  IdleResult r = s(IdleLoop{IdleLoop::Kind(kind), window, step});
  if (kind == IdleLoop::MessageLoop) --t_waitingIdle;
  return r;
}

// How an application's own loop treats a message.
void Deliver(MSG& m) {
  win32::windows::MessageFilter filter;
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    // Only the innermost modal loop's filter is asked. It is copied so that it can run without the
    // lock.
    if (!Q().filters.empty()) filter = Q().filters.back();
  }
  if (filter && filter(m)) return;
  // Dialog keys are handled here only when no modal loop runs. RunModalLoop pushes a filter even
  // when given none, so inside one this branch is skipped.
  if (!filter) {
    HWND dlg = win32::windows::DialogFor(m.hwnd);
    if (dlg && IsDialogMessageW(dlg, &m)) return;
  }
  TranslateMessage(&m);
  DispatchMessageW(&m);
}

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // The window list is copied under its lock, and the posts happen after the lock is released.
    std::vector<HWND> all;
    {
      std::lock_guard<std::recursive_mutex> g(win32::windows::Lock());
      all = win32::windows::TopLevel();
    }
    for (HWND h : all) PostMessageW(h, message, wParam, lParam);
    return TRUE;
  }
  DWORD thread = GetCurrentThreadId();
  if (window) {
    // This lock ends with the block, before the queue lock is taken, so the two are not held
    // together here.
    std::lock_guard<std::recursive_mutex> g(win32::windows::Lock());
    auto* w = win32::windows::Find(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    thread = w->threadId;
  }
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().byThread[thread].posted.push_back(Stamp(window, message, wParam, lParam));
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  // The thread id is not checked; an id not seen before simply gets a new queue.
  Q().byThread[threadId].posted.push_back(Stamp(nullptr, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Queue& q = Mine();
  // A second call before the quit is read replaces the exit code; it does not queue another
  // WM_QUIT.
  q.quit = true;
  q.quitCode = exitCode;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  // HWND(-1) is let through because it is a filter for messages without a window, not a window
  // handle.
  if (window && window != HWND(-1) && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!Peek(*msg, window, first, last, (remove & PM_REMOVE) != 0)) return FALSE;
  Remember(*msg);
  if (remove & PM_REMOVE) win32::windows::NoteKeyMessage(*msg);
  return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last) {
  if (!msg) return -1;
  if (window && window != HWND(-1) && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  for (int step = 0;; ++step) {
    if (PeekMessageW(msg, window, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Finish ends the wait with a made-up WM_QUIT of exit code 0. step counts the idle rounds of
    // this call, so a script can tell them apart.
    if (Idle(IdleLoop::MessageLoop, window, step) == IdleResult::Finish) {
      *msg = Stamp(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
  }
}

BOOL WaitMessage() {
  MSG m;
  for (int step = 0;; ++step) {
    if (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    // TRUE here does not promise a message: the idle script may have ended the wait with nothing
    // queued.
    if (Idle(IdleLoop::MessageLoop, nullptr, step) == IdleResult::Finish) return TRUE;
  }
}

DWORD GetQueueStatus(UINT flags) {
  DWORD thread = GetCurrentThreadId();
  DWORD status = 0;
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    Queue& q = Mine();
    if (!q.posted.empty() || q.quit) status |= QS_POSTMESSAGE;
    for (const MSG& m : q.cooked)
      status |= (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ? QS_KEY : QS_MOUSEBUTTON;
  }
  // Input not yet turned into messages sets the key and mouse bits together.
  if (win32::windows::HasRawInput(thread)) status |= QS_INPUT;
  if (win32::windows::NextWindowToPaint(thread, nullptr)) status |= QS_PAINT;
  MSG t;
  // Asked without removal, so the timer is still due for the next read.
  if (win32::windows::TakeTimerMessage(thread, nullptr, 0, 0, false, t)) status |= QS_TIMER;
  status &= flags;
  // Both halves carry the same bits, as no record is kept of what an earlier call reported. With
  // only a quit pending and QS_ALLINPUT asked for, the result is 0x00080008.
  return MAKELONG(status, status);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  wchar_t ch;
  if (!win32::windows::KeyChar(*msg, ch)) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Put at the front so the character is read before anything already posted, directly after its
  // key message.
  win32::windows::PostFront(msg->hwnd, charMsg, WPARAM(ch), msg->lParam & 0xFFFFFFFF);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) {
    // A thread message goes to no window, but a windowless timer runs its procedure.
    if (msg && msg->message == WM_TIMER && msg->lParam &&
        win32::windows::IsTimerProc(nullptr, msg->wParam, msg->lParam))
      reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!IsWindow(msg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    // lParam is called as a function only if it is confirmed as this timer's procedure; otherwise
    // the message is dropped and does not reach the window.
    if (win32::windows::IsTimerProc(msg->hwnd, msg->wParam, msg->lParam))
      reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  LRESULT r = win32::windows::Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A window that paints nothing would be asked again and again; it counts as painted.
    ValidateRect(msg->hwnd, nullptr);
  }
  return r;
}

DWORD GetMessageTime() {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  return Mine().last.time;
}

DWORD GetMessagePos() {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  const MSG& m = Mine().last;
  // Each coordinate is cut to 16 bits, so callers must read the halves as signed: (-5, 10) becomes
  // 0x000AFFFB.
  return MAKELONG(WORD(m.pt.x), WORD(m.pt.y));
}

LPARAM GetMessageExtraInfo() { return 0; }
BOOL InSendMessage() { return FALSE; }

BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SendMessageW(window, message, wParam, lParam);
  return TRUE;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT,
                            DWORD_PTR* result) {
  if (!IsWindow(window)) return 0;
  LRESULT r = SendMessageW(window, message, wParam, lParam);
  if (result) *result = DWORD_PTR(r);
  return 1;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring key;
  // Folds only a to z, so names differing in the case of those letters share an id.
  for (const wchar_t* p = name; *p; ++p) key += (*p >= L'a' && *p <= L'z') ? wchar_t(*p - 32) : *p;
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  auto it = Q().registered.find(key);
  if (it != Q().registered.end()) return it->second;
  // Entries are not removed, so the map's size is the next free offset: the first name gets
  // 0xC000, the second 0xC001.
  UINT id = UINT(0xC000 + Q().registered.size());
  Q().registered[key] = id;
  return id;
}

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().beeps.push_back(type);
  return TRUE;
}

namespace win32::windows {

void RemoveWindowMessages(HWND window) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  for (auto& [thread, q] : Q().byThread) {
    auto gone = [&](const MSG& m) { return m.hwnd == window; };
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
    q.cooked.erase(std::remove_if(q.cooked.begin(), q.cooked.end(), gone), q.cooked.end());
  }
}

void PostFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Window* w = Find(window)) thread = w->threadId;
  }
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  // Later calls land ahead of earlier ones, so several messages posted this way are read in
  // reverse order.
  Q().byThread[thread].posted.push_front(Stamp(window, message, wParam, lParam));
}

bool InModalLoop() {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  return !Q().filters.empty() || t_waitingIdle;
}

void PumpPending() {
  // Inside an idle step of GetMessageW or WaitMessage, messages must stay queued for that caller
  // to read.
  if (t_waitingIdle) return;
  // Bounded, so a window that keeps posting to itself cannot hang a test.
  for (int i = 0; i < 100000; ++i) {
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) return;
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));  // left for the loop that waits for it
      return;
    }
    Deliver(m);
  }
}

// True only when done() came to hold; WM_QUIT, an idle script that finishes and the step limit
// give false. Loops may nest, each pushing its filter on entry and popping it on leaving.
bool RunModalLoop(int idleKind, HWND window, const std::function<bool()>& done, MessageFilter filter) {
  {
    std::lock_guard<std::recursive_mutex> g(Q().lock);
    Q().filters.push_back(filter ? filter : [](MSG&) { return false; });
  }
  bool ended = true;
  int step = 0;
  while (!done()) {
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // Sets the quit again, so that the loop outside this one sees it and ends too.
        PostQuitMessage(int(m.wParam));
        ended = false;
        break;
      }
      Deliver(m);
      continue;
    }
    // Looking for messages can itself run window code, so the condition is tested again before the
    // idle script is asked.
    if (done()) break;
    if (Idle(idleKind, window, step++) == IdleResult::Finish || step > 1000000) {
      ended = false;
      break;
    }
  }
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().filters.pop_back();
  return ended;
}

}  // namespace win32::windows

namespace win32::testhooks {

void SetIdleScript(IdleScript script) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().script = std::move(script);
}

void QueueIdleStep(IdleScript step) {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().steps.push_back(std::move(step));
}

// Returns how many messages were delivered, not counting a WM_QUIT, which is put back. Unlike
// PumpPending it also works during an idle step.
int ProcessMessages() {
  int n = 0;
  for (; n < 100000; ++n) {
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) break;
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));
      break;
    }
    Deliver(m);
  }
  return n;
}

// Counts the calling thread's stored messages only; raw input, a pending quit, painting and timers
// are left out.
size_t PendingMessageCount() {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Queue& q = Mine();
  return q.posted.size() + q.cooked.size();
}

std::vector<UINT> Beeps() {
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  return Q().beeps;
}

void ResetQueues() {
  // Registered message ids survive, so ids that callers have kept stay valid, and so do the
  // filters that running modal loops will pop.
  std::lock_guard<std::recursive_mutex> g(Q().lock);
  Q().byThread.clear();
  Q().script = nullptr;
  Q().steps.clear();
  Q().beeps.clear();
}

}  // namespace win32::testhooks
