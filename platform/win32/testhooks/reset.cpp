/*
 * Calls the reset function of one area after another, then sets the thread's UI language and
 * clears the failure observer, so that state left by one test does not reach the next. An area
 * that gains state which tests can change needs its reset added here.
 */
#include "platform/win32/testhooks/reset.h"

#include "platform/win32/resources.h"
#include "platform/win32/return_if_failed.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "platform/win32/testhooks/locale_hooks.h"
#include "platform/win32/testhooks/message_hooks.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "platform/win32/testhooks/osversion_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "platform/win32/testhooks/theme_hooks.h"
#include "platform/win32/testhooks/window_hooks.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/testhooks/menu_hooks.h"
#include "platform/win32/testhooks/sysparams_hooks.h"

namespace win32::testhooks {
void ResetFocus();  // focus.cpp
void ResetAll() {
  ResetDisplay();
  ResetPrintSettings();
  ResetTheme();
  ResetOsVersion();
  ResetWindows();
  ResetFocus();
  ResetInput();
  // Timers hold absolute due times on the virtual clock, so they must go when ResetClock below
  // takes the clock back to its start.
  ResetTimers();
  ResetQueues();
  ResetClock();
  ResetClipboard();
  ResetMenus();
  ResetSystemTable();
  ResetResponder();
  ResetLoader();
  ResetSystemMessages();
  ResetLocaleInfo();
  // US English: primary language 0x09 with sublanguage 1 in the bits above the low ten.
  SetThreadUILanguage(0x0409);
  SetFailureObserver(nullptr);
}
}  // namespace win32::testhooks
