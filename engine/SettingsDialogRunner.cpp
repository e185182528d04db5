/*
 * Stores one callback and forwards dialog requests to it.
 */
#include "engine/SettingsDialogRunner.h"

namespace Oxavent {

namespace {
SettingsDialogRunner& Runner() {
  // A function-local static is ready at first use, even during another file's static
  // initialisation.
  static SettingsDialogRunner runner = nullptr;
  return runner;
}
}  // namespace

void SetSettingsDialogRunner(SettingsDialogRunner runner) { Runner() = runner; }

bool RunSettingsDialog(COxaventDoc& document, HWND parent, int initialTab) {
  if (!Runner()) return false;
  Runner()(document, parent, initialTab);
  return true;
}

}  // namespace Oxavent
