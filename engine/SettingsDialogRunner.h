// How the engine opens the settings dialog, which lives with the module's
// windows above it: the windows set the runner when the library loads. Both
// the Settings command and the calibration dialog's settings button call it.
#pragma once

#include "platform/win32/windef.h"

namespace Oxavent {

class COxaventDoc;

// Runs the modal dialog over the document's settings at a tab (0 General ...
// 5 Report), parented to `parent` (the document's host window when null), and
// then acts on what closing it left in the settings.
using SettingsDialogRunner = void (*)(COxaventDoc& document, HWND parent, int initialTab);

void SetSettingsDialogRunner(SettingsDialogRunner runner);
// False when no runner is set.
bool RunSettingsDialog(COxaventDoc& document, HWND parent, int initialTab);

}  // namespace Oxavent
