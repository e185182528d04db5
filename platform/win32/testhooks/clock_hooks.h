// Test hooks of the virtual clock; never called by module code.
#pragma once

#include <cstdint>

#include "platform/win32/clock.h"

namespace win32::testhooks {
// Moves the clock on by `ms`, stopping at every time a timer or a clock client is
// due: the clients are called, due timers get their WM_TIMER, and the thread's
// messages are processed (through the running modal loop's filter, if any), unless
// `process` is false.
void AdvanceClock(std::uint32_t ms, bool process = true);
// Back to the start time; forgets the clients.
void ResetClock();
}  // namespace win32::testhooks
