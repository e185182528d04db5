/*
 * Answers DPI queries from the display table and, during static initialisation, registers two
 * built-in modules through which late-binding callers find GetDpiForMonitor and SHCreateMemStream.
 * A failure set with SetDpiQueryResult takes precedence over the monitor lookup and stays in force
 * until another result is set.
 */
#include "platform/win32/shellscaling.h"

#include <atomic>

#include "platform/win32/errors.h"
#include "platform/win32/module.h"
#include "platform/win32/monitor.h"
#include "platform/win32/objidl.h"
#include "platform/win32/testhooks/display_hooks.h"

namespace {
std::atomic<HRESULT> g_dpiQueryResult{S_OK};

// The bool only gives the registrations a place to run before main.
const bool g_registered = [] {
  win32::RegisterBuiltinModule(L"shcore.dll", {{"GetDpiForMonitor", 0, win32::AsFarProc(&GetDpiForMonitor)}});
  // The shell's utility library; the memory stream is bound by ordinal 12.
  win32::RegisterBuiltinModule(L"shlwapi.dll", {{"SHCreateMemStream", 12, win32::AsFarProc(&SHCreateMemStream)}});
  return true;
}();
}  // namespace

HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = *dpiY = 0;
  // Checked after the outputs are zeroed, so a forced failure leaves 0 in both.
  if (HRESULT hr = g_dpiQueryResult.load(); FAILED(hr)) return hr;
  win32::display::Monitor m;
  if (!win32::display::MonitorAt(monitor, m)) return E_INVALIDARG;
  if (type == MDT_RAW_DPI) {
    *dpiX = *dpiY = 96;  // the stand-in screens are all 96 DPI panels
    return S_OK;
  }
  *dpiX = m.dpiX;
  *dpiY = m.dpiY;
  return S_OK;
}

namespace win32::testhooks {
void SetDpiQueryResult(HRESULT hr) { g_dpiQueryResult = hr; }
}  // namespace win32::testhooks
