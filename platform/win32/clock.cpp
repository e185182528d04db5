/*
 * Holds a millisecond counter that AdvanceClock moves and ResetClock sets back. AdvanceClock goes
 * in steps to the earliest due time among window timers and clients; at each stop it sets the
 * time, calls the clients, marks the due timers and, if asked, pumps messages. With 50 ms from
 * 100000 and a timer due at 100020, it stops at 100020 and then at 100050.
 */
#include "platform/win32/clock.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/wm_internal.h"

namespace {
// A start well away from 0, so that code subtracting tick counts meets no edge.
constexpr std::uint64_t kStart = 100000;

struct ClockState {
  std::mutex lock;
  std::uint64_t now = kStart;
  std::map<int, win32::clock::Client> clients;
  int nextCookie = 1;
  int advancing = 0;
};
ClockState& C() {
  static ClockState* c = new ClockState;  // lives as long as the process
  return *c;
}
}  // namespace

DWORD GetTickCount() { return DWORD(win32::clock::Now()); }
ULONGLONG GetTickCount64() { return win32::clock::Now(); }

namespace win32::clock {

std::uint64_t Now() {
  std::lock_guard<std::mutex> g(C().lock);
  return C().now;
}

int AddClient(Client client) {
  std::lock_guard<std::mutex> g(C().lock);
  int cookie = C().nextCookie++;
  C().clients[cookie] = std::move(client);
  return cookie;
}

void RemoveClient(int cookie) {
  std::lock_guard<std::mutex> g(C().lock);
  C().clients.erase(cookie);
}

}  // namespace win32::clock

namespace win32::testhooks {

void AdvanceClock(std::uint32_t ms, bool process) {
  std::uint64_t end;
  {
    std::lock_guard<std::mutex> g(C().lock);
    end = C().now + ms;
    ++C().advancing;
  }
  for (bool first = true;; first = false) {
    std::uint64_t now = win32::clock::Now();
    std::uint64_t next = end;
    std::uint64_t due;
    // An overdue time counts as now, so the clock never runs backwards.
    if (win32::windows::NextTimerDue(due)) next = std::min(next, std::max(due, now));
    std::vector<win32::clock::Client> clients;
    {
      std::lock_guard<std::mutex> g(C().lock);
      // Clients are copied so that their callbacks run without the lock, which is not recursive;
      // they may call Now, AddClient or RemoveClient.
      for (auto& [cookie, c] : C().clients) clients.push_back(c);
    }
    for (auto& c : clients)
      if (c.nextDue && c.nextDue(due)) next = std::min(next, std::max(due, now));
    // The first pass may stay at the current time, to fire what is already due. Later, a client
    // still due at 100020 moves the clock to 100021 instead of looping forever.
    if (!first && next <= now) next = std::min(end, now + 1);  // a client that stays due moves on
    {
      std::lock_guard<std::mutex> g(C().lock);
      C().now = next;
    }
    for (auto& c : clients)
      if (c.onTime) c.onTime(next);
    win32::windows::MarkDueTimers(next);
    if (process) win32::windows::PumpPending();
    if (next >= end) break;
  }
  std::lock_guard<std::mutex> g(C().lock);
  --C().advancing;
}

void ResetClock() {
  std::lock_guard<std::mutex> g(C().lock);
  C().now = kStart;
  // The cookie counter is not reset, so an old cookie cannot remove a client added later.
  C().clients.clear();
}

}  // namespace win32::testhooks
