// Test hooks of the message queues and of the idle step of modal loops; never
// called by module code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/windef.h"

namespace win32::testhooks {

// What a modal loop is when it finds nothing to do.
struct IdleLoop {
  enum Kind { Dialog, Menu, MessageLoop } kind;
  HWND window;  // the dialog, the menu's owner, or the window GetMessageW waits for (may be null)
  int step;     // 0 the first time this loop goes idle, then 1, 2, ...
};
// The script's answer: it acted (injected input, advanced the clock, ended the
// loop itself) and the loop goes on; or the loop ends with its default answer
// (a dialog: IDCANCEL; GetMessageW: as WM_QUIT).
enum class IdleResult { Acted, Finish };
using IdleScript = std::function<IdleResult(const IdleLoop&)>;
// The script every idle loop asks (none: loops end at once with their default).
void SetIdleScript(IdleScript script);
// Scripts taken one per idle step before the set one (handy for a list of steps).
void QueueIdleStep(IdleScript step);

// Processes every message that is due now on this thread, as an application's
// message loop would (modeless dialogs get IsDialogMessageW first). Returns how many.
int ProcessMessages();

// Messages the thread's queue holds (posted and input), for checks.
size_t PendingMessageCount();

// MessageBeep calls made.
std::vector<UINT> Beeps();

void ResetQueues();
void ResetTimers();

}  // namespace win32::testhooks
