// The built-in window classes of the system: dialogs and the standard controls.
#include "platform/win32/wm_internal.h"

namespace win32::windows {
void RegisterDialogClass();     // dialog.cpp
void RegisterButtonClass();     // ctl_button.cpp
void RegisterStaticClass();     // ctl_static.cpp
void RegisterEditClass();       // ctl_edit.cpp
void RegisterComboBoxClass();   // ctl_combobox.cpp
void RegisterScrollBarClass();  // scrollbar.cpp
void RegisterTabClass();        // ctl_tab.cpp

void RegisterStandardClasses() {
  RegisterDialogClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterComboBoxClass();
  RegisterScrollBarClass();
  RegisterTabClass();
}
}  // namespace win32::windows
