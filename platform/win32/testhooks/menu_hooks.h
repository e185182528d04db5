// The responder's side of popup menus; never called by module code.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/menu.h"

namespace win32::testhooks {
struct MenuItemSeen {
  UINT id;
  std::wstring text;  // empty for a separator
  UINT state;         // MF_GRAYED, MF_CHECKED, ...
  bool popup;
};
struct MenuCall {
  HWND owner;
  UINT flags;
  POINT at;
  std::vector<MenuItemSeen> items;
  UINT answer;  // the command chosen; 0 when dismissed
};
// The next menus choose these commands in order (a disabled item or one not in the
// menu dismisses it); then the menus are dismissed.
void QueueMenuAnswer(UINT command);
std::vector<MenuCall> MenuCalls();
void ResetMenus();
}  // namespace win32::testhooks
