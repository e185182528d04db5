// The responder: answers message boxes (and, as they come, modal dialogs, menus
// and the Save dialog) and records every call. Tests and the host program set the
// answers; module code never calls this.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/windef.h"

namespace win32::testhooks {

struct MessageBoxCall {
  HWND owner;
  std::wstring caption;
  std::wstring text;
  UINT flags;
  WORD language;
  int answer;
};

// The next boxes take these answers in order; then the set answer or the default.
void QueueMessageBoxAnswer(int answer);
// Every later box answers this (0: the default answer of its buttons).
void SetMessageBoxAnswer(int answer);
std::vector<MessageBoxCall> MessageBoxCalls();
// Called for each box after it is recorded (the host program reports boxes with it).
void SetMessageBoxObserver(std::function<void(const MessageBoxCall&)> observer);
// The default answer of a box with these flags.
int DefaultMessageBoxAnswer(UINT flags);
struct SaveFileCall {
  HWND owner;
  std::wstring title;
  std::wstring filter;  // the pairs with '|' for each NUL
  std::wstring initialDir;
  std::wstring defaultExtension;
  DWORD flags;
  std::wstring answer;  // empty: cancelled
};
// The next Save dialogs answer these paths in order (an empty path cancels);
// without one queued a Save dialog is cancelled.
void QueueSaveFileAnswer(const std::wstring& path);
std::vector<SaveFileCall> SaveFileCalls();

// Forgets the calls, answers and observer.
void ResetResponder();

}  // namespace win32::testhooks
