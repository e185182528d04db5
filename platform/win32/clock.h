// The virtual clock: GetTickCount, window timers and the host's sampling all run
// on it. Nothing advances it but a test or the host program
// (testhooks/clock_hooks.h); advancing fires what falls due, in time order.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/types.h"

DWORD GetTickCount();
ULONGLONG GetTickCount64();

namespace win32::clock {

// Milliseconds since the clock's start.
std::uint64_t Now();

// A party that runs on the clock besides the timers (the host's sampling). While
// the clock advances, it stops at each time `nextDue` names (none: only at the
// end) and calls `onTime` with the time reached.
struct Client {
  std::function<void(std::uint64_t now)> onTime;
  std::function<bool(std::uint64_t& due)> nextDue;
};
int AddClient(Client client);  // a cookie for RemoveClient
void RemoveClient(int cookie);

}  // namespace win32::clock
