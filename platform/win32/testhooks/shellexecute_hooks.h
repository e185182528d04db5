// The requests handed to ShellExecuteW.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windef.h"

namespace win32::testhooks {
struct ShellRequest {
  HWND owner;
  std::wstring verb;  // empty for the default verb
  std::wstring file;
  std::wstring parameters;
  std::wstring directory;
  int show;
};
const std::vector<ShellRequest>& ShellRequests();
void ClearShellRequests();
}  // namespace win32::testhooks
