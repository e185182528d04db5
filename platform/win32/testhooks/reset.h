// Puts every area of the stand-ins back to its start state: display, OS version,
// windows, responder, loader settings, system texts, print settings, the
// user's regional settings, the thread's UI language.
// The test runner calls it after every test.
#pragma once

namespace win32::testhooks {
void ResetAll();
}
