/*
 * Appends each request that names a file to one static list, in call order, and answers as if it
 * had been opened; tests read the list through ShellRequests and empty it with ClearShellRequests.
 */
#include "platform/win32/shellexecute.h"

#include "platform/win32/testhooks/shellexecute_hooks.h"

namespace {
std::vector<win32::testhooks::ShellRequest>& Requests() {
  static std::vector<win32::testhooks::ShellRequest> requests;
  return requests;
}
std::wstring Text(LPCWSTR s) { return s ? std::wstring(s) : std::wstring(); }
}  // namespace

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show) {
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(2));  // file not found
  Requests().push_back({owner, Text(verb), Text(file), Text(parameters), Text(directory), show});
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));  // above 32: success
}

namespace win32::testhooks {
// A reference to the live list: later requests and ClearShellRequests change what it shows.
const std::vector<ShellRequest>& ShellRequests() { return Requests(); }
void ClearShellRequests() { Requests().clear(); }
}  // namespace win32::testhooks
